/*
 * Paints a frame in layers, each over the last: the lit scene, floating world texts and bars, the
 * canvases, the debug strip and the advert. Only the scene uses the depth test; after it, what is
 * drawn later covers what came before, so the order of calls in Draw is the stacking order. DrawUi
 * loads a projection of one unit per pixel, and the strip and the advert rely on it still being in
 * place. DrawUiNode walks each canvas tree, keeping a stack of clip rects for the lists, and the
 * geometry comes from RenderLayout. OpenGL state carries over between these methods, so each one
 * puts back what the next would trip over.
 */
#include "engine/render/Renderer.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/adsdk/AdNetwork.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/AdOverlayLayout.h"
#include "engine/render/RenderLayout.h"
#include "engine/render/WorldUiLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycledListView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// An upper limit rather than a fixed value: a trigger keeps its fainter 0.3.
constexpr float kColliderAlpha = 0.35f;

// What a world-space text draws: its rich runs as one block, faded by its own alpha.
RenderLayout::TextBlock WorldTextBlock(const Text& txt) {
  RenderLayout::TextBlock block{txt.text, txt.color};
  if (const auto* rich = dynamic_cast<const RichText*>(&txt))
    block = RenderLayout::RichBlock(rich->runs(), txt.color);
  // RichBlock multiplies a shared run colour's alpha into the result; this overwrites it, so that
  // the component's alpha alone sets the fade. DrawUiNode keeps the product instead.
  block.color.a = txt.color.a;
  return block;
}

}  // namespace

bool Renderer::Init(const std::string& fontPath) { return text_.Open(fontPath); }

void Renderer::Draw(int width, int height, const Button* held) {
  // Compared by address with each button met in this frame and never dereferenced.
  held_ = held;
  // A minimised window can report a size of 0, hence the floor of 1.
  glViewport(0, 0, std::max(1, width), std::max(1, height));
  glClearColor(0.55f, 0.72f, 0.86f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawScene(width, height);
  DrawWorldUi(width, height);
  DrawUi(width, height);
  if (showColliders && !debugText.empty()) {
    // Over everything but the advert, at the bottom-left under the HUD, on a dark strip so it
    // reads over any scene.
    const float h = std::max(14.0f, height / 48.0f);
    // At 1920 by 1080, h is 22.5, so the strip is 1152 by 31.5 pixels with a 22 pixel font. Below
    // a height of 672 the floor of 14 takes over.
    const Rect strip{0.0f, 0.0f, width * 0.6f, h * 1.4f};
    DrawRect(strip, Color(0.0f, 0.0f, 0.0f, 0.6f));
    DrawText(debugText, strip, static_cast<int>(h), TextAlignment::MiddleLeft, Color::White(),
             false);
  }
  DrawAdOverlay(width, height);
  // Comes after the last text of the frame, so the cache has by then been asked for everything
  // that was drawn.
  text_.EndFrame();
}

const ShapeMesh& Renderer::CapsuleMesh(float heightOverRadius) {
  // Proportions are rounded to eighths so that similar capsules share a mesh: 3.3 gives key 26, a
  // height of 3.25 radii. The lower limit 16 is a height of 2 radii, where the two caps meet and
  // leave a sphere; the upper limit 400 is 50 radii. The range also bounds the cache, which is
  // never emptied.
  const int key = std::clamp(static_cast<int>(std::lround(heightOverRadius * 8.0f)), 16, 400);
  auto it = capsules_.find(key);
  if (it == capsules_.end())
    it = capsules_.emplace(key, ShapeMesh::Capsule(1.0f, key / 8.0f)).first;
  // The draw lists hold pointers to these meshes while more are added; std::map never moves its
  // elements, so they stay valid. A vector or a flat map would break that.
  return it->second;
}

void Renderer::DrawScene(int, int) {
  Camera* cam = Camera::main();
  // Without a camera the frame keeps its clear colour, and the screen UI is still drawn over it.
  if (!cam) return;
  const glm::mat4 view = cam->worldToCameraMatrix();
  const Vector3 eye = cam->transform()->position();

  // Opaque shapes write depth and need no order; the other two blend and must be sorted. They are
  // gathered first because their OpenGL state differs.
  std::vector<ShapeDraw> opaque, faded, colliders;
  for (const MeshRenderer* r : MeshRenderer::All()) {
    const Material* mat = r->sharedMaterial().get();
    // A shape without a material is drawn white and, further down, counts as opaque.
    const Color color = mat ? mat->DrawColor() : Color::White();
    const ShapeMesh* mesh = nullptr;
    glm::mat4 m;
    switch (r->shape) {
      case PrimitiveType::Box:
        mesh = &box_;
        m = r->ShapeMatrix();
        break;
      case PrimitiveType::Sphere:
        mesh = &sphere_;
        m = glm::scale(r->ShapeMatrix(), Vector3(0.5f));  // the mesh's radius is 1
        break;
      case PrimitiveType::Cylinder:
        mesh = &cylinder_;
        m = r->ShapeMatrix();
        break;
      case PrimitiveType::Cone:
        mesh = &cone_;
        m = r->ShapeMatrix();
        break;
      case PrimitiveType::Capsule: {
        // Scaling a capsule's height would squash its caps: a mesh of the right proportions.
        const float radius = std::max(1e-3f, 0.25f * (r->size.x + r->size.z));
        // The radius is the mean of the half widths along x and z, and the scale then brings each
        // axis to its own size. A size of (1, 3, 2) gives radius 0.75 and a mesh 4 radii high; the
        // scale (0.5, 0.75, 1) makes it 1 wide, 3 high and 2 deep. The floor of 0.001 keeps a flat
        // size from dividing by zero.
        mesh = &CapsuleMesh(r->size.y / radius);
        m = glm::scale(
            r->PoseMatrix(),
            Vector3(0.5f * r->size.x / radius, 1.0f, 0.5f * r->size.z / radius) * radius);
        break;
      }
    }
    if (!mesh) continue;
    // Column 3 of the matrix is the shape's origin, so the sort goes by that point and not by the
    // nearest surface.
    const float depth = glm::length(Vector3(m[3]) - eye);
    (mat && mat->IsFade() ? faded : opaque).push_back({mesh, m, color, depth});
  }
  if (showColliders) AddColliders(colliders, eye);

  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(glm::value_ptr(cam->projectionMatrix()));
  glMatrixMode(GL_MODELVIEW);
  // The view must be loaded before the light's position is set: OpenGL transforms the position by
  // the current modelview matrix at that moment. This fixes the light in the world instead of to
  // the camera. The final 0 in lightDir makes it a direction, like sunlight.
  glLoadMatrixf(glm::value_ptr(view));
  const GLfloat lightDir[] = {0.35f, 1.0f, -0.45f, 0.0f};  // world space, from above
  const GLfloat ambient[] = {0.45f, 0.45f, 0.48f, 1.0f};
  const GLfloat diffuse[] = {0.65f, 0.63f, 0.6f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, lightDir);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // With lighting on, glColor is ignored unless it feeds the material; this is what lets DrawMesh
  // colour a shape with glColor4f.
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);  // the view is left-handed: no culling
  // The model matrices carry scales, which stretch the normals too; without renormalising, a
  // shape's brightness would change with its size.
  glEnable(GL_NORMALIZE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glShadeModel(GL_SMOOTH);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const ShapeDraw& d : opaque) DrawMesh(*d.mesh, view * d.model, d.color);

  // Blending mixes with what is already on the screen, so farther shapes have to be there first.
  auto farFirst = [](const ShapeDraw& a, const ShapeDraw& b) { return a.depth > b.depth; };
  std::sort(faded.begin(), faded.end(), farFirst);
  std::sort(colliders.begin(), colliders.end(), farFirst);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through shapes are still tested against the opaque depth but leave none of their own, so
  // one cannot cut a hole in another behind it.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // A faded house's floor lies on the ground: pushed back a little, it loses the depth test
  // there instead of flickering through its walls.
  glPolygonOffset(1.0f, 1.0f);
  for (const ShapeDraw& d : faded) DrawMesh(*d.mesh, view * d.model, d.color);
  // Colliders coincide with the shapes they belong to: pulled forward, they show over them.
  glPolygonOffset(-1.0f, -1.0f);
  for (const ShapeDraw& d : colliders) DrawMesh(*d.mesh, view * d.model, d.color);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // glClear obeys the depth mask as well: left off, the next frame's depth clear would do nothing.
  glDepthMask(GL_TRUE);

  // The flat layers that follow would otherwise be shaded and could fail against the scene's
  // depth.
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
}

void Renderer::AddColliders(std::vector<ShapeDraw>& out, Vector3 eye) {
  for (Collider* col : GameObject::FindObjectsOfType<Collider>()) {
    // Disabled or inactive colliders are left out, so the view shows just those in force.
    if (!col->isActiveAndEnabled()) continue;
    const GameObject* go = col->gameObject();
    // The centre is an offset in the object's own space, so it is applied after the object's
    // matrix and turns and scales with it.
    glm::mat4 m = glm::translate(go->transform()->localToWorldMatrix(), col->center());
    const ShapeMesh* mesh = nullptr;
    if (auto* b = dynamic_cast<BoxCollider*>(col)) {
      mesh = &box_;
      m = glm::scale(m, b->size());
    } else if (auto* s = dynamic_cast<SphereCollider*>(col)) {
      mesh = &sphere_;
      // The sphere mesh has radius 1, so the collider's radius is the scale itself, with no
      // halving as for a shape's size in DrawScene.
      m = glm::scale(m, Vector3(s->radius()));
    } else if (auto* c = dynamic_cast<CapsuleCollider*>(col)) {
      // The floor keeps the division below finite for a radius of 0.
      const float r = std::max(1e-3f, c->radius());
      mesh = &CapsuleMesh(c->height() / r);
      // The mesh stands along y, so direction 1 needs no turn; 0 lays it along x and 2 along z.
      // One uniform scale then suffices, as the mesh already has the right height for its radius.
      if (c->direction() == 0) m = glm::rotate(m, glm::half_pi<float>(), Vector3(0, 0, 1));
      if (c->direction() == 2) m = glm::rotate(m, glm::half_pi<float>(), Vector3(1, 0, 0));
      m = glm::scale(m, Vector3(r));
    } else {
      continue;
    }
    Color color = RenderLayout::ShapeColor(go->tag, col->isTrigger());
    color.a = std::min(color.a, kColliderAlpha);  // see the drawn shapes through them
    out.push_back({mesh, m, color, glm::length(Vector3(m[3]) - eye)});
  }
}

// Draws straight from the mesh's own memory, which glDrawArrays reads before it returns. Every
// three positions make a triangle, and there must be a normal for each position. The matrix passed
// in already includes the view, since it replaces the current one; the layers drawn afterwards
// load their own.
void Renderer::DrawMesh(const ShapeMesh& mesh, const glm::mat4& modelView, const Color& c) {
  glLoadMatrixf(glm::value_ptr(modelView));
  glColor4f(c.r, c.g, c.b, c.a);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, mesh.positions.data());
  glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh.positions.size()));
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void Renderer::DrawUi(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, width, 0.0, height, -1.0, 1.0);  // screen points: pixels from the bottom-left
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  std::vector<Canvas*> canvases = Canvas::RootCanvases();
  // A stable sort keeps canvases of equal sortingOrder in the order RootCanvases gave them, so
  // ties do not swap from frame to frame.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  for (Canvas* c : canvases) {
    if (!c->isActiveAndEnabled() || c->renderMode != Canvas::RenderMode::ScreenSpaceOverlay)
      continue;
    // The scale serves font sizes only; ScreenRect already gives pixels.
    DrawUiNode(c->transform(), c->scaleFactor());
  }
}

// Floating texts and hit-point bars: face-on at their projected points, over the scene and
// under the screen's own UI.
void Renderer::DrawWorldUi(int width, int height) {
  Camera* cam = Camera::main();
  if (!cam) return;
  std::vector<WorldUiItem> items = WorldUiLayout::Collect(*cam);
  if (items.empty()) return;
  // Neighbours' chatter and last words would print over each other: spread them first.
  WorldUiLayout::KeepClear(
      items,
      [this](const WorldUiItem& item) {
        // Measures with the same string, pixel size and wrap width of 0 as the DrawText call
        // below, so the space kept clear is the space the text will take.
        const TextCache::Entry* e =
            text_.Get(WorldTextBlock(*item.text).text,
                      RenderLayout::PixelFontSize(item.text->fontSize, item.pixelsPerUnit), 0);
        // A text the cache cannot supply takes no room.
        return e ? Vector2(static_cast<float>(e->width), static_cast<float>(e->height))
                 : Vector2(0.0f);
      },
      static_cast<float>(width));
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const WorldUiItem& item : items) {
    // An image wins over a text when an item has both. A filled one goes through FilledRect
    // whatever its method, so a radial fill shows here as a vertical bar.
    if (const Image* img = item.image) {
      if (img->type == Image::Type::Filled)
        DrawRect(RenderLayout::FilledRect(item.rect, img->fillMethod, img->fillOrigin,
                                          img->fillAmount()),
                 img->color);
      else
        DrawRect(item.rect, img->color);
    } else if (const Text* txt = item.text) {
      const RenderLayout::TextBlock block = WorldTextBlock(*txt);
      const int px = RenderLayout::PixelFontSize(txt->fontSize, item.pixelsPerUnit);
      DrawText(block.text, item.rect, px, txt->alignment, block.color, false,
               RenderLayout::IsLight(block.color));
    }
  }
}

void Renderer::DrawUiNode(const Transform* t, float scale) {
  const GameObject* go = t->gameObject();
  // An inactive object hides its whole subtree. One without a RectTransform draws nothing itself,
  // but its children are still visited.
  if (!go->activeInHierarchy()) return;
  if (const RectTransform* rt = go->GetComponent<RectTransform>()) {
    const Rect rect = rt->ScreenRect();
    const Button* button = go->GetComponent<Button>();
    // Both tints reach only the image and text on the button's own object; a label on a child
    // object keeps its colour.
    const bool dimmed = button && !button->interactable;
    const bool pressed = button && button == held_;
    if (const Image* img = go->GetComponent<Image>(); img && img->isActiveAndEnabled()) {
      Color c = dimmed ? RenderLayout::DisabledTint(img->color) : img->color;
      // Applied on top of the disabled tint, so a held disabled button goes down to 0.55 * 0.78,
      // about 0.43 of its brightness.
      if (pressed) c = RenderLayout::PressedTint(c);
      const RenderLayout::SpriteShape shape = RenderLayout::ShapeOf(img->sprite);
      const bool round = shape == RenderLayout::SpriteShape::Round;
      const bool filled = img->type == Image::Type::Filled;
      const float angle = RenderLayout::ScreenAngle(t->rotation());
      // Only Radial360 is swept as a fan; other radial methods take the linear path below. The
      // angle has no effect on filled images.
      if (filled && img->fillMethod == Image::FillMethod::Radial360) {
        DrawFan(RenderLayout::RadialFan(rect, img->fillOrigin, img->fillClockwise,
                                        img->fillAmount(), round),
                c);
      } else if (filled) {
        DrawRect(
            RenderLayout::FilledRect(rect, img->fillMethod, img->fillOrigin, img->fillAmount()), c);
      } else if (shape == RenderLayout::SpriteShape::Rect && angle == 0.0f) {
        DrawRect(rect, c);
      } else {
        // A rect of 40 by 20 gets a rim 4 pixels wider on each side, 48 by 28. The rim goes first,
        // so the arrow covers its middle.
        if (shape == RenderLayout::SpriteShape::Arrow) {
          // A dark rim, so the arrow reads over any ground.
          const float grow = 0.2f * std::min(rect.width, rect.height);
          const Rect rim{rect.x - grow, rect.y - grow, rect.width + 2 * grow,
                         rect.height + 2 * grow};
          for (const auto& fan : RenderLayout::ShapeFans(shape, rim, rt->pivot, angle))
            DrawFan(fan, Color(0.08f, 0.08f, 0.08f, c.a * 0.8f));
        }
        for (const auto& fan : RenderLayout::ShapeFans(shape, rect, rt->pivot, angle))
          DrawFan(fan, c);
      }
    }
    // Drawn after the image, so a text sharing its object lies on top of it.
    if (const Text* txt = go->GetComponent<Text>(); txt && txt->isActiveAndEnabled()) {
      RenderLayout::TextBlock block{txt->text, txt->color};
      if (const auto* rich = dynamic_cast<const RichText*>(txt))
        block = RenderLayout::RichBlock(rich->runs(), txt->color);
      Color c = dimmed ? RenderLayout::DisabledTint(block.color) : block.color;
      // A light text with nothing drawn behind it (the level's timer and counts) may lie over
      // any part of the scene: a shadow keeps it readable.
      const Transform* parent = t->parent();
      // Looks no further than the object and its direct parent, and an Image counts even when it
      // is disabled.
      const bool bare =
          !go->GetComponent<Image>() && !(parent && parent->gameObject()->GetComponent<Image>());
      DrawText(block.text, rect, RenderLayout::PixelFontSize(txt->fontSize, scale), txt->alignment,
               c, txt->wordWrap, bare && RenderLayout::IsLight(c));
    }
  }
  // A list view shows its rows only inside its visible area, like a scroll view's mask.
  const RecycledListView* list = go->GetComponent<RecycledListView>();
  // The list's viewport if it has one, else the list's own rect; with neither, nothing is clipped.
  const RectTransform* area =
      list ? (list->viewport ? list->viewport.get() : go->GetComponent<RectTransform>()) : nullptr;
  // Pushed after the list's own image and text, which therefore stay unclipped. Push and pop share
  // one condition, so the stack is balanced when the walk returns to the parent.
  if (area) PushClip(area->ScreenRect());
  // Children come after their parent and in order, so later siblings cover earlier ones.
  for (const Transform* child : t->children()) DrawUiNode(child, scale);
  if (area) PopClip();
}

void Renderer::ApplyClip() {
  if (clips_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const Rect& r = clips_.back();
  glEnable(GL_SCISSOR_TEST);
  // The scissor box counts window pixels from the bottom-left, as the projection does. Rounding
  // the origin down and the size up keeps partly covered pixels: x 10.6 and width 20.2 become 10
  // and 21. OpenGL rejects negative sizes, hence the floor of 0.
  glScissor(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(r.y)),
            static_cast<GLsizei>(std::max(0.0f, std::ceil(r.width))),
            static_cast<GLsizei>(std::max(0.0f, std::ceil(r.height))));
}

void Renderer::PushClip(const Rect& r) {
  Rect clip = r;
  if (!clips_.empty()) {
    // Nested masks: only what both show.
    const Rect& o = clips_.back();
    const float x0 = std::max(clip.x, o.x), y0 = std::max(clip.y, o.y);
    const float x1 = std::min(clip.x + clip.width, o.x + o.width);
    const float y1 = std::min(clip.y + clip.height, o.y + o.height);
    // An outer mask from 0 to 100 and an inner one from 80 to 150 leave 80 to 100. Masks that do
    // not meet give a size of 0, which hides everything inside.
    clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  // The stored rect is already cut by all those below it, so ApplyClip needs to look only at the
  // last.
  clips_.push_back(clip);
  ApplyClip();
}

void Renderer::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  // Brings back the enclosing mask, or turns the scissor test off when none is left; otherwise the
  // next frame's glClear would be clipped too.
  ApplyClip();
}

void Renderer::DrawRect(const Rect& r, const Color& c) {
  if (c.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  glColor4f(c.r, c.g, c.b, c.a);
  glBegin(GL_QUADS);
  glVertex2f(r.x, r.y);
  glVertex2f(r.x + r.width, r.y);
  glVertex2f(r.x + r.width, r.y + r.height);
  glVertex2f(r.x, r.y + r.height);
  glEnd();
}

void Renderer::DrawFan(const std::vector<Vector2>& fan, const Color& c) {
  // Fewer than three points make no triangle; RadialFan returns none at all for an empty fill.
  if (c.a <= 0.0f || fan.size() < 3) return;
  glColor4f(c.r, c.g, c.b, c.a);
  glBegin(GL_TRIANGLE_FAN);
  for (const Vector2& p : fan) glVertex2f(p.x, p.y);
  glEnd();
}

void Renderer::DrawText(const std::string& text, const Rect& box, int pixelSize,
                        TextAlignment alignment, const Color& c, bool wrap, bool shadow) {
  if (c.a <= 0.0f) return;
  // A width of 0 stands for no wrapping, so a box narrower than one pixel does not wrap either.
  const int wrapWidth = wrap ? std::max(0, static_cast<int>(box.width)) : 0;
  const TextCache::Entry* e = text_.Get(text, pixelSize, wrapWidth);
  if (!e) return;
  const Vector2 size(static_cast<float>(e->width), static_cast<float>(e->height));
  const Vector2 o = RenderLayout::TextOrigin(box, size, alignment);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, e->texture);
  // Multiplies the bitmap by the current colour, so the same cached texture serves the shadow and
  // the text.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  auto quad = [&](Vector2 at) {
    glBegin(GL_QUADS);  // the bitmap's first row is its top
    glTexCoord2f(0, 1);
    glVertex2f(at.x, at.y);
    glTexCoord2f(1, 1);
    glVertex2f(at.x + size.x, at.y);
    glTexCoord2f(1, 0);
    glVertex2f(at.x + size.x, at.y + size.y);
    glTexCoord2f(0, 0);
    glVertex2f(at.x, at.y + size.y);
    glEnd();
  };
  if (shadow) {
    // The shadow moves right and down by one pixel per 18 of font size, at least one: 18 gives 1
    // and 36 gives 2. Its alpha follows the text's, so both fade together.
    const float d = std::max(1.0f, std::round(static_cast<float>(pixelSize) / 18.0f));
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f * c.a);
    quad(o + Vector2(d, -d));
  }
  glColor4f(c.r, c.g, c.b, c.a);
  quad(o);
  // Left on, the rects and fans drawn next would take their colour from this text's bitmap.
  glDisable(GL_TEXTURE_2D);
}

void Renderer::DrawAdOverlay(int width, int height) {
  const AdNetworkControl& ad = AdNetwork::Control();
  if (!ad.IsShowing()) return;
  const AdOverlayLayout l =
      AdOverlayLayout::For(static_cast<float>(width), static_cast<float>(height));
  const int px = static_cast<int>(l.fontPixels);
  const bool rewarded = ad.ShowingKind() == AdKind::RewardedVideo;
  // Not quite opaque, so the game stays faintly visible around the panel.
  DrawRect(l.screen, Color(0.0f, 0.0f, 0.0f, 0.82f));
  DrawRect(l.panel, Color::FromRGB(38, 40, 52));
  // The kind of advert changes only the title, set at one and a half times the layout's font size
  // in whole pixels: 21 gives 31.
  DrawText(rewarded ? "Rewarded advert" : "Advert", l.title, px * 3 / 2,
           TextAlignment::MiddleCenter, Color::White(), false);
  DrawText(AdOverlayLayout::CountdownText(ad.SecondsLeft()), l.countdown, px,
           TextAlignment::MiddleCenter, Color::FromRGB(220, 220, 230), false);
  DrawRect(l.watchButton, Color::FromRGB(60, 160, 80));
  // Unlike the title and the countdown, the button labels wrap to their button's width.
  DrawText("Watch to end", l.watchButton, px, TextAlignment::MiddleCenter, Color::White(), true);
  DrawRect(l.closeButton, Color::FromRGB(150, 60, 60));
  DrawText("Close early", l.closeButton, px, TextAlignment::MiddleCenter, Color::White(), true);
}

}  // namespace engine
