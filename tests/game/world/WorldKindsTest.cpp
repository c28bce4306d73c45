// The world's agent kinds loaded from a written level with the title's styles: their type
// records, depths, visibility, pools and idle states; the bubble blast's span, blast sound
// and clicks; the pop-up's and the swim-by's hidden start, their run and the lines their
// markers give Quon and Pirra (or, with no talker for the speaker, a plain clip).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "framework/level/PlatformerCharacterState.h"
#include "game/scenes/GameSceneManager.h"
#include "game/talk/Talker.h"
#include "game/world/AgentStyles.h"
#include "game/world/BubbleBlast.h"
#include "game/world/FrothdogPopup.h"
#include "game/world/SwimBy.h"
#include "game/world/WorldVoice.h"
#include "tests/game/world/WorldTestScene.h"

namespace {

using testsupport::FunSpawn;
using worldtest::WorldTestScene;

// The spawns here take their ids and types as signed numbers, so the unsigned hash is cast once,
// in one place. The checks further down compare against the unsigned HashString directly.
std::int32_t Hash(const char* name) { return static_cast<std::int32_t>(mw::HashString(name)); }

// A null style leaves the spawn without a style attribute, so a test can give "type" itself and
// choose where it stands among the other attributes. A style name the table does not hold gives id
// 0 and is not reported here.
FunSpawn Place(const char* kind, const char* id, const char* style, std::int32_t x, std::int32_t y) {
    FunSpawn spawn = FunSpawn::At(kind, x, y).With("id", Hash(id));
    if (style) spawn.Style(game::FindAgentStyleId(style));
    return spawn;
}

// Art of a kind: the named sequences, frames 40 x 40 standing on "Origin", the
// "Collision" rectangle, and the given markers on the first sequence.
void WriteKindArt(testsupport::GameWorldKit& kit, const std::string& name, const std::vector<std::string>& sequences,
                  int frames, const std::vector<std::uint32_t>& markers = {}) {
    testsupport::TileAnimSpec spec;
    for (const std::string& sequence : sequences) {
        testsupport::TileAnimSequenceSpec& seq = spec.Sequence(sequence);
        // The offset puts the origin at the middle of the image's lower edge: 40 wide from -20 to
        // 20, 40 high from -40 to 0.
        for (int f = 0; f < frames; ++f) seq.Frame(testsupport::TileAnimImage(40, 40, 0xE0C040FFu), -20, -40);
        seq.RectOnAllFrames(testsupport::kBoundsSeries, {-20, -40, 20, 0});
        seq.RectOnAllFrames("Collision", {-16, -36, 16, 0});
        seq.PointOnAllFrames("Origin", {0, 0});
        // These two points lie 30 to either side of the origin and give a bubble blast its span,
        // so an agent at x 600 covers 570 to 630. Moving them changes the numbers the span test
        // expects.
        seq.PointOnAllFrames("Left", {-30, -10});
        seq.PointOnAllFrames("Right", {30, -10});
        // Comparing addresses picks out the first sequence by position, which works because the
        // loop walks the vector by reference. The callback list has one entry per frame, and 0
        // marks a frame that reports nothing.
        if (&sequence == &sequences.front() && !markers.empty()) seq.Callback("SoundFX", markers);
    }
    kit.Kit().WriteAnim(name, spec);
}

struct KindsWorld {
    testsupport::GameWorldKit kit;
    // Null until Start has succeeded. PoolCount reads through it without a check, so it may be
    // called only after that.
    WorldTestScene* scene = nullptr;

    // Writes art, effect, styles and level but starts nothing. That leaves a test room to add
    // talker art or clips, or to set the story's level, before it calls Start.
    explicit KindsWorld(const std::vector<FunSpawn>& spawns) {
        worldtest::WritePlayerArt(kit, "Hero");
        // The play sequence comes first in the list because only the first gets markers, which
        // leaves the idle and the click silent. Neither "Whatever" nor 7 names the blast's sound,
        // so the span test shows that a marker's value does not matter as long as it is not 0.
        WriteKindArt(kit, "BubbleBlast", {"BubbleBlast_Play", "BubbleBlast_Idle", "BubbleBlast_Click0"}, 3,
                     {0, mw::HashString("Whatever"), 7});
        // The lines sit on frames 1 and 3, Quon's before Pirra's, which is the order the started
        // clips are later checked in.
        WriteKindArt(kit, "Frothdog", {"PopUp"}, 4, {0, mw::HashString("PKQN0034"), 0, mw::HashString("PKPR0020")});
        // Frame 0 carries a line, so merely holding the hidden swim-by on its first frame would be
        // heard if markers were read too early. "Nonsense" is in no voice list and exercises the
        // fallback line.
        WriteKindArt(kit, "Pelo", {"SwimBy"}, 4, {mw::HashString("PKPR0022"), 0, mw::HashString("Nonsense"), 0});
        WriteKindArt(kit, "StarPickup", {"Star"}, 2);
        kit.WriteEffect("SFX_BubbleBlast", 100);
        kit.LoadStyles(game::g_AgentStyles, game::kAgentStyleCount);
        kit.WriteLevel("TestLevel", worldtest::WorldLevel(100, spawns));
    }
    // False means that the world could not be started and scene is still null, so the tests assert
    // on the result before touching anything else.
    bool Start(const worldtest::WorldOptions& options = worldtest::WorldOptions()) {
        scene = worldtest::StartWorld(kit, options);
        return scene != nullptr;
    }
    // The cast goes by the engine's own type records, not by the language's. Callers assert that
    // the result is not null before using it.
    template <typename T>
    T* Find(const char* name) {
        return mw::TypeCast<T>(kit.FindAgent(name));
    }
    // A pool that does not exist gives 0xFFFFFFFF and not 0, so expecting 0 proves both that the
    // pool is there and that it is empty.
    std::uint32_t PoolCount(const char* pool) {
        const mw::CollisionPool* p = scene->GetCollisionPoolMap().GetPool(mw::HashString(pool));
        return p ? p->GetHullCount() : 0xFFFFFFFFu;
    }
};

// Counts whole-name matches among the clips started so far, so a clip played twice counts twice.
int CountStarted(testsupport::GameWorldKit& kit, const std::string& clip) {
    int n = 0;
    for (const std::string& name : kit.Kit().StartedClips()) n += name == clip ? 1 : 0;
    return n;
}

TEST(WorldKindsTest, EachKindLoadsWithItsStyleDepthVisibilityPoolAndIdleState) {
    // The attributes vary on purpose: with and without "d", "r" at -1, 0, 1 and 2, and one swim-by
    // that has no style and names its sequence through "type" instead.
    KindsWorld world({Place("BubbleBlast", "BubbleBlast0", "BubbleBlast", 600, 200).With("d", 3),
                      Place("FrothdogPopup", "Frothdog1", "Frothdog", 700, 210).With("r", 0).With("style", 12),
                      Place("SwimBy", "Pelo1", "Pelo", 800, 220).With("r", -1).With("d", 2),
                      Place("SwimBy", "Lumsa2", nullptr, 900, 230).With("type", Hash("Star")).With("d", 0).With("r", 1),
                      Place("SwimBy", "Ysra3", "Ysra", 1000, 240).With("r", 2)});
    // Set before Start so that the level is in place when the agents load. At level 3 the
    // appearance with "r" 2 is current while those with 0 and 1 are not, so "r" counts from 0 and
    // the level from 1; -1 is current as well.
    world.kit.Manager().Story().m_Level = 3;
    ASSERT_TRUE(world.Start());

    struct Row {
        const char* name;
        const char* kind;
        const char* idleState;
        const char* art;
        int x, y, depth;
        bool visible;
        bool current; // appearances only
    };
    // The depths fit 5 * (d + 1): "d" 3 gives 20, 2 gives 15 and 0 gives 5, and a spawn without
    // "d" also lands on 5. Of the five only the bubble blast is visible at the start; even a
    // current appearance begins hidden.
    const Row rows[] = {
        {"BubbleBlast0", "BubbleBlast", "BubbleBlastIdleState", "BubbleBlast", 600, 200, 20, true, true},
        {"Frothdog1", "FrothdogPopup", "FrothdogPopupIdleState", "Frothdog", 700, 210, 5, false, false},
        {"Pelo1", "SwimBy", "SwimByIdleState", "Pelo", 800, 220, 15, false, true},
        {"Lumsa2", "SwimBy", "SwimByIdleState", "StarPickup", 900, 230, 5, false, false},
        {"Ysra3", "SwimBy", "SwimByIdleState", "Ysra", 1000, 240, 5, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game::WorldAgent* agent = dynamic_cast<game::WorldAgent*>(world.kit.FindAgent(row.name));
        ASSERT_NE(nullptr, agent);
        // The type record: the kind's name hash, whose parent is the platformer's.
        const mw::TypeInfo* type = agent->GetTypeInfo();
        EXPECT_STREQ(row.kind, type->name);
        EXPECT_EQ(mw::HashString(row.kind), type->id);
        EXPECT_EQ(&mwfw::PlatformerCharacter::typeInfo, type->parent);
        // Type record, pool and factory share one hash, that of the kind's name, so renaming a
        // kind touches all three.
        EXPECT_EQ(mw::HashString(row.kind), agent->GetPoolHash());
        // The only state, "Idle", of the kind's idle-state class.
        const mw::StateBase* state = agent->GetStateMachine().GetCurrentState();
        ASSERT_NE(nullptr, state);
        EXPECT_EQ(mw::HashString("Idle"), state->GetStateId());
        EXPECT_STREQ(row.idleState, state->GetTypeInfo()->name);
        EXPECT_EQ(&mwfw::PlatformerCharacterState::typeInfo, state->GetTypeInfo()->parent);

        mw::TileAnimation* animation = agent->GetTileAnimation();
        ASSERT_NE(nullptr, animation);
        // The Yrsa art was never written: the style still names it.
        if (std::string(row.art) != "Ysra") {
            ASSERT_NE(nullptr, animation->GetTileAnimData());
            EXPECT_EQ(row.art, animation->GetTileAnimData()->GetName());
        }
        EXPECT_EQ(row.x, agent->GetPosition().x.ToInt());
        EXPECT_EQ(row.y, agent->GetPosition().y.ToInt());
        EXPECT_EQ(row.depth, agent->GetDepthUnits());
        // The agent's depth must also have reached its animation, which holds a copy of its own as
        // a fixed-point number.
        EXPECT_EQ(mw::FixedPoint(row.depth), animation->GetDepth());
        EXPECT_EQ(row.visible, animation->GetVisible());
        // Without gravity and with a fixed particle the agent stays where the level put it, yet
        // its hull is in the pool and can still be found by collision checks.
        EXPECT_TRUE(agent->IsGravityOff());
        EXPECT_TRUE(agent->GetParticle().m_bFixed);
        EXPECT_TRUE(agent->IsHullInPool());
        // The cast passes over agents that are no appearance, so the flag in such a row is never
        // compared.
        if (const game::WorldAppearance* shown = dynamic_cast<const game::WorldAppearance*>(agent)) {
            EXPECT_EQ(row.current, shown->IsCurrent());
        }
    }
    EXPECT_EQ(1u, world.PoolCount("BubbleBlast"));
    EXPECT_EQ(1u, world.PoolCount("FrothdogPopup"));
    EXPECT_EQ(3u, world.PoolCount("SwimBy"));
    for (const char* pool : {"Collectible", "Clickable", "NISCharacter", "HiddenCollectible", "Wall", "PassThrough"})
        EXPECT_EQ(0u, world.PoolCount(pool)) << pool;

    // The pop-up holds its type's first frame, frozen, until it is started.
    game::FrothdogPopup* pet = world.Find<game::FrothdogPopup>("Frothdog1");
    ASSERT_NE(nullptr, pet);
    EXPECT_EQ(mw::HashString("PopUp"), pet->GetTileAnimation()->GetCurrentSequenceHash());
    EXPECT_EQ(0, pet->GetTileAnimation()->GetPlaybackSpeed().ToInt());
    EXPECT_EQ(game::FrothdogPopupFactory().GetElementTypeId(), mw::HashString("FrothdogPopup"));
    EXPECT_EQ(game::BubbleBlastFactory().GetElementTypeId(), mw::HashString("BubbleBlast"));
    EXPECT_EQ(game::SwimByFactory().GetElementTypeId(), mw::HashString("SwimBy"));
}

TEST(WorldKindsTest, ABubbleBlastsSpanIsMeasuredOnceAndItsMarkersSoundTheBlast) {
    // Here the style comes before "dir", so the span is taken while the art is still unmirrored.
    // The second blast has the two the other way round.
    KindsWorld world({Place("BubbleBlast", "BubbleBlast0", "BubbleBlast", 600, 200).With("dir", 0),
                      // Mirrored before its type: "Left" lands right of "Right", an empty span.
                      Place("BubbleBlast", "BubbleBlast1", nullptr, 900, 200)
                          .With("dir", 0)
                          .With("type", Hash("BubbleBlast"))
                          .With("d", 1)});
    ASSERT_TRUE(world.Start());
    game::BubbleBlast* blast = world.Find<game::BubbleBlast>("BubbleBlast0");
    game::BubbleBlast* mirrored = world.Find<game::BubbleBlast>("BubbleBlast1");
    ASSERT_NE(nullptr, blast);
    ASSERT_NE(nullptr, mirrored);
    // Measured on the idle's first frame when "type" came; the later "dir" changes nothing.
    EXPECT_EQ(570, blast->m_LeftX);
    // 600 + 30, as the left end is 600 - 30. The blast now faces left and is flipped, so measuring
    // again would swap the two ends.
    EXPECT_EQ(630, blast->m_RightX);
    EXPECT_EQ(mwfw::Facing::eLeft, blast->GetFacing());
    EXPECT_TRUE(blast->GetTileAnimation()->GetHFlip());
    struct Case {
        int x;
        bool inside;
    };
    // Both ends belong to the span: 570 and 630 are inside, 569 and 631 just outside.
    for (const Case c : {Case{569, false}, Case{570, true}, Case{600, true}, Case{630, true}, Case{631, false}})
        EXPECT_EQ(c.inside, blast->IsInSpan(c.x)) << c.x;
    // Flipped about x 900, "Left" falls at 930 and "Right" at 870. No x is both at least 930 and
    // at most 870, and the loop below samples from outside one end to outside the other.
    EXPECT_GT(mirrored->m_LeftX, mirrored->m_RightX);
    for (int x = 860; x <= 940; x += 10) EXPECT_FALSE(mirrored->IsInSpan(x)) << x;
    // Asking whether an x is in the span leaves the blast untriggered.
    EXPECT_FALSE(blast->m_bTriggered);

    // The idle loops; the blast (as the world scene plays it) sounds once per marker.
    mw::TileAnimation* animation = blast->GetTileAnimation();
    EXPECT_EQ(mw::HashString("BubbleBlast_Idle"), animation->GetCurrentSequenceHash());
    EXPECT_TRUE(animation->GetLoop());
    world.kit.Pump(30);
    EXPECT_EQ(0, CountStarted(world.kit, "SFX_BubbleBlast"));
    // The idle left looping on, and the wait below needs a sequence that comes to an end.
    animation->SetLoop(false);
    animation->Play(mw::HashString("BubbleBlast_Play"), 0);
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return animation->IsAnimEnded(); }));
    // Gives the marker on the last frame time to start its sound before the clips are counted:
    // three entries, one of them 0, make two sounds.
    world.kit.Pump(2);
    EXPECT_EQ(2, CountStarted(world.kit, "SFX_BubbleBlast"));

    // A click plays its click sequence 0, every time.
    for (int i = 0; i < 2; ++i) {
        blast->OnClick();
        EXPECT_EQ(mw::HashString("BubbleBlast_Click0"), animation->GetCurrentSequenceHash());
        EXPECT_EQ(0u, blast->m_ClickIndex);
    }
}

TEST(WorldKindsTest, AnAppearanceStaysHiddenAndSilentUntilStartedThenPlaysOnceAndStaysOnItsLastFrame) {
    KindsWorld world({Place("FrothdogPopup", "Frothdog1", "Frothdog", 300, 200).With("r", -1),
                      Place("SwimBy", "Pelo1", "Pelo", 400, 200).With("r", -1)});
    // "PKQN0036" is no marker in the art, but it is the line an unknown marker falls back to, so
    // Quon's library has to hold it.
    world.kit.WriteTalkerArt("Quon_GestureLib", "LipFlap", {"PKQN0034", "PKQN0036"}, 300);
    world.kit.WriteTalkerArt("Pirra_GestureLib", "LipFlap", {"PKPR0020", "PKPR0022"}, 300);
    worldtest::WorldOptions options;
    options.quonTalker = true;
    options.pirraTalker = true;
    ASSERT_TRUE(world.Start(options));
    game::FrothdogPopup* pet = world.Find<game::FrothdogPopup>("Frothdog1");
    game::SwimBy* swim = world.Find<game::SwimBy>("Pelo1");
    ASSERT_NE(nullptr, pet);
    ASSERT_NE(nullptr, swim);
    // Drops whatever the world's entry started, so that the lists compared below hold only what
    // the appearances caused.
    world.kit.Kit().ClearClips();
    // The player swims over both; held on a marker frame, nothing is said.
    world.kit.Pump(40);
    EXPECT_FALSE(pet->GetTileAnimation()->GetVisible());
    EXPECT_FALSE(swim->GetTileAnimation()->GetVisible());
    EXPECT_TRUE(world.kit.Kit().StartedClips().empty());
    EXPECT_TRUE(world.scene->Script().IsEmpty());

    swim->PlayAnim();
    EXPECT_TRUE(swim->GetTileAnimation()->GetVisible());
    world.kit.Pump(1);
    EXPECT_FALSE(swim->IsSeqEmpty());
    // The swim-by's own sequence ends before the spoken lines do, so the talker is asked about
    // separately below.
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return swim->IsSeqEmpty(); }));
    // "PKPR0022" went to Pirra; the unknown marker to Quon as "PKQN0036", whose line is
    // the last one queued.
    EXPECT_EQ(world.scene->GetQuonTalker(), swim->m_pTalker);
    EXPECT_FALSE(swim->IsTalkerSeqEmpty());
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return swim->IsTalkerSeqEmpty(); }, 600));
    EXPECT_EQ((std::vector<std::string>{"PKPR0022", "PKQN0036"}), world.kit.Kit().StartedClips());
    // Done: shown on its last frame.
    EXPECT_TRUE(swim->GetTileAnimation()->GetVisible());
    // The art has four frames, so the last one is number 3.
    EXPECT_EQ(3, swim->GetTileAnimation()->GetCurrentFrame());
    EXPECT_EQ(mw::HashString("SwimBy"), swim->GetTileAnimation()->GetCurrentSequenceHash());

    world.kit.Kit().ClearClips();
    pet->PlayAnim();
    // Both waits are needed: the pop-up's sequencer covers its animation, the scene's script the
    // lines its markers queued.
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return pet->GetSequencer().IsEmpty() && world.scene->Script().IsEmpty(); }, 600));
    EXPECT_EQ((std::vector<std::string>{"PKQN0034", "PKPR0020"}), world.kit.Kit().StartedClips());
    EXPECT_EQ(world.scene->GetQuonTalker(), pet->m_pQuonTalker);
    EXPECT_EQ(world.scene->GetPirraTalker(), pet->m_pPirraTalker);
    world.kit.Pump(20);
    EXPECT_TRUE(pet->GetTileAnimation()->GetVisible());
    EXPECT_EQ(3, pet->GetTileAnimation()->GetCurrentFrame());
}

TEST(WorldKindsTest, ALineWhoseSpeakerHasNoTalkerInTheSectionIsHeardAsAPlainClip) {
    // The city: Pirra is the player and the section has no Quon talker.
    KindsWorld world({Place("SwimBy", "Pelo1", "Pelo", 400, 200).With("r", -1)});
    world.kit.WriteTalkerArt("Pirra_GestureLib", "LipFlap", {"PKPR0020", "PKPR0022"}, 300);
    // Quon's line is written as a loose dialogue file because no talker art supplies it in this
    // section.
    world.kit.Kit().WriteOgg("Audio/Dialogue/PKQN0036", 300);
    worldtest::WorldOptions options;
    options.pirraTalker = true;
    ASSERT_TRUE(world.Start(options));
    game::SwimBy* swim = world.Find<game::SwimBy>("Pelo1");
    ASSERT_NE(nullptr, swim);
    world.kit.Kit().ClearClips();
    swim->PlayAnim();
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return swim->IsSeqEmpty(); }));
    EXPECT_EQ(nullptr, swim->m_pQuonTalker);
    // The last line had no talker: nothing to wait for.
    EXPECT_EQ(nullptr, swim->m_pTalker);
    // With a null talker the question answers true, so a caller waiting for the speaker to finish
    // does not wait forever.
    EXPECT_TRUE(swim->IsTalkerSeqEmpty());
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return world.scene->Script().IsEmpty(); }, 600));
    world.kit.Pump(2);
    // Queued behind Pirra's line, so neither cuts the other.
    EXPECT_EQ((std::vector<std::string>{"PKPR0022", "PKQN0036"}), world.kit.Kit().StartedClips());
}

TEST(WorldKindsTest, TheVoiceListMapsMarkersToCodesAndSpeakers) {
    struct Case {
        const char* marker;
        const char* code;
    };
    // The first three are in the voice list and map to themselves. The last two are not, although
    // "PKQN0001" looks like a line's code, and both fall back to "PKQN0036".
    const Case cases[] = {{"PKQN0033", "PKQN0033"}, {"PKPR0021", "PKPR0021"}, {"PKQN0036", "PKQN0036"},
                          {"PKQN0001", "PKQN0036"}, {"SFX_BubbleBlast", "PKQN0036"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.code, game::WorldAppearance::VoiceCodeFor(mw::HashString(c.marker))) << c.marker;
    int pirra = 0;
    for (const char* code : game::WorldAppearance::kVoiceCodes)
        pirra += game::WorldVoice::SpeakerOf(code) == game::WorldVoice::ePirra ? 1 : 0;
    EXPECT_EQ(4, pirra);
}

TEST(WorldKindsTest, TheTitlesStylesHaveOneIdAndNameEachAndNameTheWorldsArt) {
    std::set<std::uint32_t> ids;
    std::set<std::string> names;
    for (const mw::AgentStyle& style : game::g_AgentStyles) {
        // Checked first, and as an assertion, because strlen and the set below would read past the
        // array if the name had no terminator.
        ASSERT_NE(nullptr, std::memchr(style.name, 0, sizeof(style.name)));
        EXPECT_GT(std::strlen(style.name), 0u);
        EXPECT_TRUE(ids.insert(style.styleId).second) << style.styleId;
        EXPECT_TRUE(names.insert(style.name).second) << style.name;
        // Pairs lie inside the shared table.
        if (style.count) {
            EXPECT_GE(style.pairs, game::g_StyleAttributes);
            // The end may equal the table's end, one past its last pair, hence less-or-equal.
            EXPECT_LE(style.pairs + style.count, game::g_StyleAttributes + game::g_StyleAttributeCount);
        }
    }
    // Thirty-eight distinct ids with 1 as the lowest and 38 as the highest leave no gap. Id 0
    // stays free to mean that no style was found.
    EXPECT_EQ(38u, ids.size());
    EXPECT_EQ(1u, *ids.begin());
    EXPECT_EQ(38u, *ids.rbegin());
    for (const char* art : {"StarPickup", "BubbleBlast", "Frothdog", "Pelo", "Ysra", "Bezzo", "Lumsa",
                            "City_HiddenCollectable", "FoamNibs"})
        EXPECT_NE(0u, game::FindAgentStyleId(art)) << art;
    EXPECT_EQ(0u, game::FindAgentStyleId("NoSuchArt"));
}

} // namespace
