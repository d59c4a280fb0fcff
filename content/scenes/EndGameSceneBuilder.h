#pragma once
// "End Game Scene": the results screen (CanvasEnd) with its titles, counts, the two reward
// panels, the advert offers, the gift window and the four leave buttons. Paths read
// "CanvasEndGame/brainsCountArea/brainsCountsTxt" and so on.
class CanvasEnd;

namespace content {

CanvasEnd* BuildEndGameScene();

}  // namespace content
