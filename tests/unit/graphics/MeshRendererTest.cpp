/*
 * Checks how mesh renderers choose their material, list themselves for drawing and place their
 * shape. A material may be shared by several renderers until one asks for its own copy through
 * material(), after which changes stay with that renderer. MeshRenderer::All() is a global list
 * that must follow both the component's enabled flag and the activity of its object and parents.
 * The remaining tests cover the colour a material draws with, the shape's matrix and the parsing
 * of shape names.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "tests/unit/core/EngineFixture.h"

using namespace engine;

namespace {

// Only addresses are compared and r is never read through, so the question may also be asked about
// a renderer that has been destroyed.
bool Listed(const MeshRenderer* r) {
  const auto& all = MeshRenderer::All();
  return std::find(all.begin(), all.end(), r) != all.end();
}

// Without a shared material the renderer is left with none, which the "Bare" case relies on.
MeshRenderer* MakeRenderer(const char* name, std::shared_ptr<Material> shared = nullptr) {
  auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>(PrimitiveType::Box, Vector3(2));
  if (shared) r->SetSharedMaterial(std::move(shared));
  return r;
}

}  // namespace

using MeshRendererTest = EngineTest;

TEST_F(MeshRendererTest, OwnMaterialCopyChangesOnlyThatRendererAndIsKept) {
  auto shared =
      std::make_shared<Material>(Color(0.8f, 0.7f, 0.6f), Material::RenderMode::Opaque, "House");
  MeshRenderer* a = MakeRenderer("A", shared);
  MeshRenderer* b = MakeRenderer("B", shared);
  EXPECT_FALSE(a->hasOwnMaterial());

  // This call has a side effect: the first one makes the copy and switches the renderer to it. Use
  // sharedMaterial() just to look.
  Material* own = a->material();
  EXPECT_EQ(own->name, "House");
  EXPECT_EQ(own->color(), Color(0.8f, 0.7f, 0.6f));
  own->SetColor(Material::kBaseColor, Color(1, 1, 1, 0.4f));
  own->renderMode = Material::RenderMode::Fade;

  EXPECT_TRUE(a->hasOwnMaterial());
  EXPECT_EQ(a->material(), own) << "a second call returns the same copy";
  EXPECT_EQ(a->sharedMaterial().get(), own) << "the copy is what the renderer draws from now on";
  // The second renderer still holds the original, whose colour and mode the changes above did not
  // touch.
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_EQ(shared->color(), Color(0.8f, 0.7f, 0.6f));
  EXPECT_FALSE(shared->IsFade());

  // Afterwards own may point to a destroyed material and must not be used.
  a->SetSharedMaterial(shared);
  EXPECT_FALSE(a->hasOwnMaterial());
  EXPECT_EQ(a->material()->color(), Color(0.8f, 0.7f, 0.6f))
      << "sharing again drops the old copy; the next one is made afresh";

  MeshRenderer* bare = MakeRenderer("Bare");
  EXPECT_EQ(bare->material()->DrawColor(), Color::White()) << "no material: a white opaque copy";
}

TEST_F(MeshRendererTest, DrawColorIgnoresAlphaUnlessFading) {
  Material m(Color(1, 1, 1, 0.4f));
  // The mode defaults to opaque, where an alpha of 0.4 is drawn as 1.
  EXPECT_EQ(m.DrawColor(), Color(1, 1, 1, 1));
  m.renderMode = Material::RenderMode::Fade;
  EXPECT_EQ(m.DrawColor(), Color(1, 1, 1, 0.4f));
  EXPECT_FALSE(m.HasColor("_Color"));
  // A name the material does not hold reads as white, which changes nothing when multiplied.
  EXPECT_EQ(m.GetColor("_Color"), Color::White());
}

TEST_F(MeshRendererTest, DrawColorIsTheBaseColourTimesThePaint) {
  Material m(Color(1, 1, 1, 0.4f), Material::RenderMode::Fade);
  // The paint has no alpha of its own and counts as 1, so the tint's 0.4 comes through the product
  // unchanged.
  m.SetColor(Material::kBaseMap, Color(0.8f, 0.5f, 0.2f));
  const Color c = m.DrawColor();
  EXPECT_FLOAT_EQ(c.r, 0.8f);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.b, 0.2f);
  EXPECT_FLOAT_EQ(c.a, 0.4f) << "a white see-through tint keeps the paint";
  m.SetColor(Color(0.5f, 0.5f, 1.0f, 1.0f));
  // Channel by channel: red is 0.5 times 0.8, giving 0.4, and blue is 1.0 times 0.2, giving 0.2.
  EXPECT_FLOAT_EQ(m.DrawColor().r, 0.4f);
  EXPECT_FLOAT_EQ(m.DrawColor().b, 0.2f);
}

TEST_F(MeshRendererTest, ListHoldsEnabledRenderersOfActiveObjectsOnly) {
  MeshRenderer* a = MakeRenderer("A");
  MeshRenderer* b = MakeRenderer("B");
  EXPECT_TRUE(Listed(a) && Listed(b));

  a->SetEnabled(false);
  EXPECT_FALSE(Listed(a));
  EXPECT_TRUE(Listed(b)) << "the swap on removal keeps the others";
  a->SetEnabled(true);
  EXPECT_TRUE(Listed(a));

  b->gameObject()->SetActive(false);
  EXPECT_FALSE(Listed(b));
  // Disabled while its object is inactive, so neither condition for being listed holds; the next
  // line restores only one of them.
  b->SetEnabled(false);
  b->gameObject()->SetActive(true);
  EXPECT_FALSE(Listed(b)) << "a disabled renderer stays off when its object comes back";

  // A child renderer follows its parent's activity.
  GameObject* parent = GameObject::Create("Parent");
  auto* child = GameObject::Create("Child", parent->transform())->AddComponent<MeshRenderer>();
  parent->SetActive(false);
  EXPECT_FALSE(Listed(child));
  parent->SetActive(true);
  EXPECT_TRUE(Listed(child));

  Object::Destroy(a->gameObject());
  // Destroy takes effect when a frame runs, not at the call.
  Frames(1);
  EXPECT_FALSE(Listed(a));
  // Only the child is left: "A" is destroyed and "B" is still disabled.
  EXPECT_EQ(MeshRenderer::All().size(), 1u);
}

TEST_F(MeshRendererTest, ShapeMatrixPlacesTheUnitShapeAtOffsetAndSize) {
  GameObject* go = GameObject::Create("Car");
  go->transform()->SetPosition(Vector3(10, 0, 5));
  go->transform()->SetRotation(Math::Euler(0, 90, 0));
  auto* r =
      go->AddComponent<MeshRenderer>(PrimitiveType::Box, Vector3(2, 1, 4), Vector3(0, 0.5f, 1));
  // The local offset is rotated before the position is added: (0, 0.5, 1) becomes (1, 0.5, 0), and
  // with (10, 0, 5) the centre is (11, 0.5, 5).
  const glm::mat4 m = r->ShapeMatrix();
  const Vector3 centre = Vector3(m * glm::vec4(0, 0, 0, 1));
  // The size scales the unit shape first, so 0.5 along z becomes 2, which the turn lays along x:
  // 11 plus 2 is 13.
  const Vector3 front = Vector3(m * glm::vec4(0, 0, 0.5f, 1));  // the unit cube's front face
  EXPECT_NEAR(centre.x, 11.0f, 1e-4) << "offset +z turned 90 degrees about y is +x";
  EXPECT_NEAR(centre.y, 0.5f, 1e-4);
  EXPECT_NEAR(centre.z, 5.0f, 1e-4);
  EXPECT_NEAR(front.x, 13.0f, 1e-4) << "half the length 4 beyond the centre";
}

TEST_F(MeshRendererTest, ShapeNamesParseInAnyCaseAndUnknownOnesAreRefused) {
  // An empty optional stands for a refused name. Letter case is ignored, but an empty name is not
  // replaced by a default shape.
  struct Case {
    const char* name;
    std::optional<PrimitiveType> shape;
  } cases[] = {{"box", PrimitiveType::Box},
               {"Sphere", PrimitiveType::Sphere},
               {"CAPSULE", PrimitiveType::Capsule},
               {"cylinder", PrimitiveType::Cylinder},
               {"cone", PrimitiveType::Cone},
               {"", std::nullopt},
               {"cube ", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(MeshRenderer::ParseShape(c.name), c.shape) << c.name;
  // Names are given back in lower case, whatever case was parsed.
  EXPECT_STREQ(MeshRenderer::ShapeName(PrimitiveType::Cylinder), "cylinder");
}
