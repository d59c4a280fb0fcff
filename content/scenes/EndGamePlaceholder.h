#pragma once
// "End Game Scene" until the results screen exists: a text saying so and a button back to the
// start menu.
namespace content {

void BuildEndGamePlaceholder();

}  // namespace content
