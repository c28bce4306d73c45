/*
 * Plays the closing story of a field trip as a script that is queued whole in the constructor and
 * then run from Update. The game-flow step picks the theme, and the theme picks the background
 * view, the set pieces and the queue function. Direct calls on an animation act while the scene is
 * being built, whereas the Seq calls and the talkers' lines wait their turn on the question
 * manager's sequencer. A character and its set piece share a named background point, so a swap
 * only changes visibility, and Update keeps them on that point. The destructor empties the queue
 * before it frees what the queue refers to.
 */
#include "game/trip/A7Scene.h"

#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/sound/SoundManager.h"
#include "framework/sequencer/ClassCheckBoolFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/HoldAnimSequenceSeqItem.h"
#include "framework/sequencer/SyncAnimSeqItem.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/GameSceneManager.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/TalkerCast.h"
#include "game/trip/StoryCast.h"

namespace game {

namespace {

using storycast::FlatPoint;
using storycast::Follow;
using storycast::SeqLoop;
using storycast::SeqPlay;

} // namespace

// Two steps are matched and every other value falls through to the dig, so a new trip-end step
// would play the dig's story until it gets a line here.
Theme::eTheme A7Scene::ThemeOfStep(std::uint32_t step) {
    if (step == GameFlowStep::eParkTripEnd) return Theme::ePark;
    if (step == GameFlowStep::eCityTripEnd) return Theme::eCity;
    return Theme::eDig;
}

// Pointers start as null because each theme creates only some of the pieces; later code tells from
// null that a piece is not part of this theme.
A7Scene::A7Scene(bool firstVisit)
    : GameActivityScene(firstVisit), m_Theme(Theme::eDig), m_pBackground(nullptr), m_pQuonAnim(nullptr),
      m_pZoneQuonAnim(nullptr), m_pFrothdogAnim(nullptr), m_pPirraAnim(nullptr), m_pZonePirraAnim(nullptr),
      m_pRocksAnim(nullptr) {
    SetActivityInput({ActivityInput::ePauseOnly, false, false, false});
    // Without a scene manager the theme stays at the dig set in the initialiser list, so the scene
    // can still build and run a script.
    if (const GameSceneManager* scenes = GameSceneManager::Get()) m_Theme = ThemeOfStep(scenes->Story().m_GameFlowStep);

    const mw::Vector2 screen = GetScreenSize();
    m_pBackground = NewAnimation("A7_Background", mw::Vector3(screen.x.ToInt() / 2, screen.y.ToInt() / 2, 3));
    // The opening view is held before any point is read, since the characters' start positions
    // come from the background's points. City and dig open on the view their scripts begin with:
    // "City0" is what DropCrumb(0) selects, and "Dino_SwimOn" is the dig's first queued clip.
    m_pBackground->Hold(
        mw::HashString(m_Theme == Theme::ePark ? "Park" : m_Theme == Theme::eCity ? "City0" : "Dino_SwimOn"));

    m_QuonStart = FlatPoint(m_pBackground, "Quonn");
    m_pQuonAnim = NewAnimation("Quon", m_QuonStart);
    m_pQuonAnim->SetDepth(mw::FixedPoint(1));
    m_PirraStart = FlatPoint(m_pBackground, "Pirra");
    m_pPirraAnim = NewAnimation("Pirra", m_PirraStart);
    m_pPirraAnim->SetDepth(mw::FixedPoint(1));
    m_pPirraAnim->Play(mw::HashConst("IdleL"), 0);

    // Creates a set piece and then sets its depth explicitly, so the depth does not rest on the z
    // of the point passed in.
    auto part = [this](const char* data, const mw::Vector3& at, int depth) {
        mw::TileAnimation* animation = NewAnimation(data, at);
        animation->SetDepth(mw::FixedPoint(depth));
        return animation;
    };
    // Each case must create its pieces before calling its queue function, because the queued steps
    // take the animation pointers at that moment, not when they run.
    switch (m_Theme) {
    case Theme::ePark:
        m_pZonePirraAnim = part("A7_Pirra_Park", m_PirraStart, 1);
        m_pZonePirraAnim->Hold(mw::HashConst("Recycle"));
        // Hidden only until QueuePark shows it; the ordinary Pirra is hidden there in the same go.
        m_pZonePirraAnim->SetVisible(false);
        m_pZoneQuonAnim = part("A7_Quon_Park", m_QuonStart, 1);
        m_pZoneQuonAnim->SetVisible(false);
        QueuePark();
        break;
    case Theme::eCity:
        m_FrothdogStart = FlatPoint(m_pBackground, "Frothdog");
        m_pFrothdogAnim = part("A7_Frothdog_City", m_FrothdogStart, 1);
        m_pFrothdogAnim->Hold(mw::HashConst("Crumb"));
        m_pZoneQuonAnim = part("A7_Quon_City", m_QuonStart, 1);
        m_pZoneQuonAnim->SetVisible(false);
        QueueCity();
        break;
    case Theme::eDig: {
        // Placed once on the first view's "Dino" point; the rocks never follow.
        const mw::Vector3 dino = FlatPoint(m_pBackground, "Dino");
        // Depth 2 puts the rocks between the characters at 1 and the background at 3.
        m_pRocksAnim = part("Rock_Objects", mw::Vector3(dino.x, dino.y, mw::FixedPoint(2)), 2);
        m_pRocksAnim->Hold(mw::HashConst("Dino_Idle0"));
        m_pZoneQuonAnim = part("A7_Quon_Dino", m_QuonStart, 1);
        m_pZoneQuonAnim->SetVisible(false);
        // The sequence is chosen while the piece is still hidden, so the later UseZoneQuon(true)
        // only has to show it.
        m_pZoneQuonAnim->Hold(mw::HashConst("Scared"));
        QueueDig();
        break;
    }
    }
    LockInput();
    // Has to stay behind the theme's script: the queue runs in order, so an item queued after this
    // one would come after the scene had been told to end.
    m_QuestionManager.SeqSequenceItem(new DoneSceneSeqItem(mwfw::ExitReason::eCompleted));
}

// The order matters. Queued items hold this scene and its animations, and the talkers were given
// animations too, so both go before the animations are deleted.
A7Scene::~A7Scene() {
    m_QuestionManager.SeqEmpty();
    m_pQuonTalker.reset();
    m_pPirraTalker.reset();
    DeleteAnimation(m_pBackground);
    DeleteAnimation(m_pQuonAnim);
    DeleteAnimation(m_pZoneQuonAnim);
    DeleteAnimation(m_pFrothdogAnim);
    DeleteAnimation(m_pPirraAnim);
    DeleteAnimation(m_pZonePirraAnim);
    DeleteAnimation(m_pRocksAnim);
}

// The park opens with both set pieces on screen. Pirra changes back to her ordinary animation
// before her first line, while Quon stays a set piece to the end, which is why his lines are
// streamed directly.
void A7Scene::QueuePark() {
    m_pPirraAnim->Play(mw::HashConst("IdleL"), 0);
    // The talker gets the scene's own sequencer, so the lines it plays take their place among the
    // other queued steps.
    m_pPirraTalker.reset(TalkerCast::NewTalker(TalkerCast::ePirra, m_pPirraAnim, GetContextPool(),
                                               m_QuestionManager.GetSequencer()));
    m_pQuonAnim->SetVisible(false);
    m_pPirraAnim->SetVisible(false);
    m_pZoneQuonAnim->SetVisible(true);
    m_pZonePirraAnim->SetVisible(true);
    // Starts at once, while the scene is being built, and runs alongside the queued cycling; the
    // IsBackgroundDone check further down meets its end.
    m_pBackground->Play(mw::HashConst("Park"), 0);

    // Quon has no talker here: his lines are plain clips. The cycling skips 4.
    SeqPlay(*this, m_pZonePirraAnim, "Recycle", true);
    SeqPlay(*this, m_pZoneQuonAnim, "Cycling0");
    m_QuestionManager.SeqStreamingSound("PKQN0171", true, SoundCategory::eVoice);
    SeqPlay(*this, m_pZoneQuonAnim, "Cycling1");
    SeqPlay(*this, m_pZoneQuonAnim, "Cycling2", true);
    // Pirra's talker works on the ordinary animation, so that one must be visible again before
    // PKPR0135.
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&A7Scene::UseZonePirra>(this, false));
    m_pPirraTalker->PlayVo("PKPR0135", false, false, true);
    m_QuestionManager.SeqRetBoolFunction(mwfw::NewClassCheckBoolFuncSeqItem<&A7Scene::IsZoneQuonDone>(this, true));
    m_QuestionManager.SeqStreamingSound("PKQN0172", true, SoundCategory::eVoice);
    SeqPlay(*this, m_pZoneQuonAnim, "Cycling3");
    m_pPirraTalker->PlayVo("PKPR0136", false, false, true);
    m_QuestionManager.SeqStreamingSound("PKQN0173", true, SoundCategory::eVoice);
    // Keeps the ending from replacing the "Park" clip before it has played out, however long the
    // voice lines before it took.
    m_QuestionManager.SeqRetBoolFunction(mwfw::NewClassCheckBoolFuncSeqItem<&A7Scene::IsBackgroundDone>(this, true));
    // Looping is switched on before "Cycling5" so that Quon keeps pedalling through both of the
    // background's end clips.
    SeqLoop(*this, m_pZoneQuonAnim, true);
    SeqPlay(*this, m_pZoneQuonAnim, "Cycling5", true);
    SeqPlay(*this, m_pBackground, "Park_End1");
    SeqPlay(*this, m_pBackground, "Park_End2", true);
}

// The crumb trail comes first, then the talk at the last view, and finally the ordinary Quon
// returns for his closing line. Pirra has no set piece in this theme and uses her ordinary
// animation throughout.
void A7Scene::QueueCity() {
    m_pPirraAnim->SetLoop(true);
    m_pPirraAnim->Play(mw::HashConst("IdleR"), 0);
    m_pQuonAnim->Play(mw::HashConst("IdleL"), 0);
    m_pQuonTalker.reset(TalkerCast::NewTalker(TalkerCast::eQuon, m_pQuonAnim, GetContextPool(),
                                              m_QuestionManager.GetSequencer()));
    // The ordinary Quon is hidden but already has his talker and idle clip, ready for the swap
    // near the end of the script.
    m_pQuonAnim->SetVisible(false);
    m_pZoneQuonAnim->SetVisible(true);
    m_pPirraTalker.reset(TalkerCast::NewTalker(TalkerCast::ePirra, m_pPirraAnim, GetContextPool(),
                                               m_QuestionManager.GetSequencer()));
    m_pPirraTalker->GetVoAnim()->Hold(mw::HashConst("RF_4Idle"));

    // Queues three pairs of a drop and a check that Quon's clip has ended, for views "City0",
    // "City1" and "City2". The check stops the next drop from cutting the current clip short;
    // LastCrumb then supplies the fourth view, "City3".
    for (int n = 0; n < 3; ++n) {
        m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&A7Scene::DropCrumb>(this, n));
        m_QuestionManager.SeqRetBoolFunction(mwfw::NewClassCheckBoolFuncSeqItem<&A7Scene::IsZoneQuonDone>(this, true));
    }
    m_QuestionManager.SeqFunction(mwfw::NewClassFuncSeqItem<&A7Scene::LastCrumb>(this));
    m_pPirraTalker->PlayVo("PKPR0137", true, false, true);
    SeqPlay(*this, m_pFrothdogAnim, "Idle", true);
    SeqLoop(*this, m_pFrothdogAnim, true);
    SeqPlay(*this, m_pZoneQuonAnim, "Idle", true);
    // Streamed rather than spoken by the talker, because the set piece is on screen here and
    // Quon's talker belongs to the hidden ordinary animation.
    m_QuestionManager.SeqStreamingSound("PKQN0174", false, SoundCategory::eVoice);
    m_pPirraTalker->PlayVo("PKPR0138", true, false, true);
    m_QuestionManager.SeqRetBoolFunction(mwfw::NewClassCheckBoolFuncSeqItem<&A7Scene::IsZoneQuonDone>(this, true));
    // The pet's idle was set to loop above; looping goes off before "End" so that this clip plays
    // once.
    SeqLoop(*this, m_pFrothdogAnim, false);
    SeqPlay(*this, m_pFrothdogAnim, "End", true);
    SeqPlay(*this, m_pZoneQuonAnim, "End");
    // The ordinary Quon must be back before PKQN0178, which his talker plays on that animation.
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&A7Scene::UseZoneQuon>(this, false));
    m_QuestionManager.SeqWait(1500);
    m_pQuonTalker->PlayVo("PKQN0178", false, false, true);
    m_pPirraTalker->PlayVo("PKPR0136", true, false, true);
}

// Both characters walk on while the background swims in, stop to talk, and then Quon pushes the
// rocks. The scare is shown with his set piece, after which the ordinary Quon walks off to the
// left.
void A7Scene::QueueDig() {
    m_pZoneQuonAnim->Hold(mw::HashConst("Scared"));
    m_pQuonAnim->SetLoop(true);
    m_pQuonAnim->Play(mw::HashConst("WalkR"), 0);
    m_pPirraAnim->SetLoop(true);
    m_pPirraAnim->Play(mw::HashConst("WalkR"), 0);
    m_pQuonTalker.reset(TalkerCast::NewTalker(TalkerCast::eQuon, m_pQuonAnim, GetContextPool(),
                                              m_QuestionManager.GetSequencer()));
    m_pPirraTalker.reset(TalkerCast::NewTalker(TalkerCast::ePirra, m_pPirraAnim, GetContextPool(),
                                               m_QuestionManager.GetSequencer()));
    m_pQuonTalker->GetVoAnim()->Hold(mw::HashConst("RF_4Idle"));
    m_pPirraTalker->GetVoAnim()->Hold(mw::HashConst("RF_4Idle"));

    SeqPlay(*this, m_pBackground, "Dino_SwimOn");
    m_QuestionManager.SeqSequenceItem(new mwfw::HoldAnimSequenceSeqItem(m_pBackground, mw::HashConst("Dino"), 0));
    // The walk loops until the background has arrived. Looping is off for "WalkToIdleR", a
    // one-time change of pose, and on again for the standing idle.
    SeqLoop(*this, m_pQuonAnim, false);
    SeqLoop(*this, m_pPirraAnim, false);
    SeqPlay(*this, m_pQuonAnim, "WalkToIdleR", true);
    SeqPlay(*this, m_pPirraAnim, "WalkToIdleR");
    SeqLoop(*this, m_pQuonAnim, true);
    SeqLoop(*this, m_pPirraAnim, true);
    SeqPlay(*this, m_pQuonAnim, "IdleR", true);
    SeqPlay(*this, m_pPirraAnim, "IdleR", true);
    m_pQuonTalker->PlayVo("PKQN0175", true, false, true);
    m_pPirraTalker->PlayVo("PKPR0139", true, false, true);
    m_pQuonTalker->PlayVo("PKQN0176", true, false, true);
    SeqPlay(*this, m_pQuonAnim, "WalkR", true);
    SeqPlay(*this, m_pRocksAnim, "Dino_CA", true);
    m_QuestionManager.SeqSequenceItem(
        new mwfw::SyncAnimSeqItem(m_pBackground, std::vector<std::uint32_t>{mw::HashConst("Dino_Push")}));
    m_QuestionManager.SeqStreamingSound("PKQN0177", true, SoundCategory::eVoice);
    // The swap comes before the "Dino_Scared" background and is undone before "WalkL", which is
    // played on the ordinary Quon.
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&A7Scene::UseZoneQuon>(this, true));
    SeqPlay(*this, m_pBackground, "Dino_Scared", true);
    SeqLoop(*this, m_pRocksAnim, true);
    SeqPlay(*this, m_pRocksAnim, "Dino_Idle1", true);
    m_QuestionManager.SeqSequenceItem(
        new mwfw::SyncAnimSeqItem(m_pZoneQuonAnim, std::vector<std::uint32_t>{mw::HashConst("Scared")}));
    m_QuestionManager.SeqSequenceItem(mwfw::NewClassFuncSeqItemWithParam<&A7Scene::UseZoneQuon>(this, false));
    SeqPlay(*this, m_pQuonAnim, "WalkL", true);
    m_pPirraTalker->PlayVo("PKPR0139b", true, false, true);
}

// Changes the view first and then moves the two pieces, since Follow reads the points of the
// background as it now stands. The ordinary characters are left to the Follow calls in Update.
void A7Scene::MoveToView(const char* view) {
    m_pBackground->Hold(mw::HashString(view));
    Follow(m_pZoneQuonAnim, m_pBackground, "Quonn");
    Follow(m_pFrothdogAnim, m_pBackground, "Frothdog");
}

void A7Scene::DropCrumb(int n) {
    // The temporary string lives until the call returns, and MoveToView only hashes the name, so
    // the pointer is not kept beyond its life.
    MoveToView(("City" + std::to_string(n)).c_str());
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance)
        sounds->Play("SFX_FrDogCrumb", SoundCategory::eEffect, 100);
    m_pZoneQuonAnim->Play(mw::HashConst("Crumb"), 0);
    m_pFrothdogAnim->Play(mw::HashConst("Crumb"), 0);
}

void A7Scene::LastCrumb() {
    MoveToView("City3");
    m_pZoneQuonAnim->Play(mw::HashConst("IdleStart"), 0);
    m_pFrothdogAnim->Play(mw::HashConst("IdleStart"), 0);
}

// Exactly one of the pair is visible after a call. Both keep their own sequence and position, so
// nothing else has to be restored on swapping back.
void A7Scene::UseZoneQuon(bool on) {
    if (m_pQuonAnim) m_pQuonAnim->SetVisible(!on);
    if (m_pZoneQuonAnim) m_pZoneQuonAnim->SetVisible(on);
}

// Only the park creates Pirra's set piece; the null test covers the other themes.
void A7Scene::UseZonePirra(bool on) {
    if (m_pPirraAnim) m_pPirraAnim->SetVisible(!on);
    if (m_pZonePirraAnim) m_pZonePirraAnim->SetVisible(on);
}

// False without a set piece, so a missing one never counts as finished.
bool A7Scene::IsZoneQuonDone() { return m_pZoneQuonAnim && m_pZoneQuonAnim->IsAnimEnded(); }
bool A7Scene::IsBackgroundDone() { return m_pBackground->IsAnimEnded(); }

void A7Scene::StylusDown(const mw::Vector2&) {}

// A pause stops the script along with the base class, so no queued step advances until it is
// lifted.
void A7Scene::Update(std::uint32_t ms) {
    if (IsPaused()) return;
    GameActivityScene::Update(ms);
    m_QuestionManager.GetSequencer().Update(ms);
    // Comes after the sequencer so that a view changed by a script step in this tick is followed
    // in the same tick.
    Follow(m_pQuonAnim, m_pBackground, "Quonn");
    Follow(m_pZoneQuonAnim, m_pBackground, "Quonn");
    Follow(m_pPirraAnim, m_pBackground, "Pirra");
    Follow(m_pZonePirraAnim, m_pBackground, "Pirra");
    Follow(m_pFrothdogAnim, m_pBackground, "Frothdog");
    if (m_pZoneQuonAnim && m_pZoneQuonAnim->GetCallback(mw::HashConst("PupSnatch")) != 0) {
        // Cleared as soon as it is seen, otherwise the same marker would start the sound again on
        // the next tick.
        m_pZoneQuonAnim->ClearPendingCallback(mw::HashConst("PupSnatch"));
        if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance)
            sounds->Play("SFX_FrDogSnatch", SoundCategory::eEffect, 100);
    }
}

} // namespace game
