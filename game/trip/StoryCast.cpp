/*
 * Places a story scene's cast on a background animation and queues their playback. Point does the
 * lookup that FlatPoint and Follow build on, and these act at once. SeqLoop and SeqPlay instead
 * hand an item to the question manager's sequencer, so the change comes when the script reaches
 * it.
 */
#include "game/trip/StoryCast.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "framework/question/QuestionManager.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "game/activities/GameActivityScene.h"

namespace game {
namespace storycast {

mw::Vector3 Point(const mw::TileAnimation* background, const char* name) {
    if (!background) return mw::Vector3();
    return background->GetPoint(mw::HashString(name), -1, mw::CURRENT_SEQUENCE_HASH);
}

mw::Vector3 FlatPoint(const mw::TileAnimation* background, const char* name) {
    mw::Vector3 point = Point(background, name);
    point.z = mw::FixedPoint();
    return point;
}

void Follow(mw::TileAnimation* animation, const mw::TileAnimation* background, const char* point) {
    if (!animation) return;
    const mw::Vector3 at = Point(background, point);
    // With no background, Point gives a default-built vector and the animation is still moved to
    // its x and y; only a missing animation leaves everything alone.
    animation->SetPosition(mw::Vector3(at.x, at.y, animation->GetPosition().z));
}

void SeqLoop(GameActivityScene& scene, mw::TileAnimation* animation, bool loop) {
    scene.GetQuestionManager()->SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&mw::TileAnimation::SetLoop>(animation, loop));
}

void SeqPlay(GameActivityScene& scene, mw::TileAnimation* animation, const char* sequence, bool noWait) {
    scene.GetQuestionManager()->SeqSequenceItem(
        new mwfw::PlayAnimSequenceSeqItem(animation, mw::HashString(sequence), 0, noWait));
}

} // namespace storycast
} // namespace game
