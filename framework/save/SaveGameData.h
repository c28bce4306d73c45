#ifndef MWFW_SAVEGAMEDATA_H
#define MWFW_SAVEGAMEDATA_H

#include <cstddef>
#include <cstdint>

#include "engine/files/ByteReader.h"
#include "framework/save/RecordWriter.h"

namespace mwfw {

namespace savedata {

constexpr std::size_t AlignUp(std::size_t offset, std::size_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

// Unsigned fields of 1, 2 or 4 bytes only.
template <typename T, std::size_t N>
void ReadArray(mw::ByteReader& in, std::size_t offset, T (&values)[N]) {
    in.Seek(offset);
    for (std::size_t i = 0; i < N; ++i) {
        if constexpr (sizeof(T) == 1) values[i] = in.U8();
        else if constexpr (sizeof(T) == 2) values[i] = in.U16();
        else values[i] = in.U32();
    }
}

template <typename T, std::size_t N>
void WriteArray(RecordWriter& out, std::size_t offset, const T (&values)[N]) {
    out.Seek(offset);
    for (std::size_t i = 0; i < N; ++i) {
        if constexpr (sizeof(T) == 1) out.U8(values[i]);
        else if constexpr (sizeof(T) == 2) out.U16(values[i]);
        else out.U32(values[i]);
    }
}

} // namespace savedata

// The framework's part of a save record: what one player did in each activity and
// scene, the badges, one random-exhaustive slot per RandomSlots and a few switches.
// Held as plain fields in memory; stored little-endian, every field at its natural
// alignment in the order below, starting at offset 0 of the record (the k* offsets).
// The gaps between fields belong to nobody and are neither read nor written here.
template <unsigned int Activities, unsigned int Badges, unsigned int Scenes, unsigned int RandomSlots>
struct SaveGameData {
    static constexpr std::size_t kIdent = 0;
    static constexpr std::size_t kGrade = 4;
    static constexpr std::size_t kActivityLevel = 5;
    static constexpr std::size_t kActivitySublevel = kActivityLevel + Activities;
    static constexpr std::size_t kActivityRound = savedata::AlignUp(kActivitySublevel + Activities, 2);
    static constexpr std::size_t kActivityCa = kActivityRound + 2 * Activities;
    static constexpr std::size_t kActivityWa = kActivityCa + 2 * Activities;
    static constexpr std::size_t kActivityPlayedTutorial = kActivityWa + 2 * Activities;
    static constexpr std::size_t kSceneCount = savedata::AlignUp(kActivityPlayedTutorial + Activities, 2);
    static constexpr std::size_t kSceneUnlocked = kSceneCount + 2 * Scenes;
    static constexpr std::size_t kSceneCompleted = kSceneUnlocked + Scenes;
    static constexpr std::size_t kBadge = kSceneCompleted + Scenes;
    static constexpr std::size_t kRandomExhaustSeed = savedata::AlignUp(kBadge + Badges, 4);
    static constexpr std::size_t kRandomExhaustIndex = kRandomExhaustSeed + 4 * RandomSlots;
    static constexpr std::size_t kUnlockedCount = kRandomExhaustIndex + 4 * RandomSlots;
    static constexpr std::size_t kLastSeenUnlockedCount = kUnlockedCount + 1;
    static constexpr std::size_t kFirstActivation = kLastSeenUnlockedCount + 1;
    static constexpr std::size_t kPlayTime = savedata::AlignUp(kFirstActivation + 1, 4);
    static constexpr std::size_t kModCount = kPlayTime + 4;
    // Bytes of this part; a title's own part follows from here.
    static constexpr std::size_t kSize = kModCount + 4;

    std::uint32_t Ident;
    std::uint8_t Grade;
    std::uint8_t ActivityLevel[Activities];
    std::uint8_t ActivitySublevel[Activities];
    std::uint16_t ActivityRound[Activities];
    std::uint16_t ActivityCa[Activities];
    std::uint16_t ActivityWa[Activities];
    std::uint8_t ActivityPlayedTutorial[Activities];
    std::uint16_t SceneCount[Scenes];
    std::uint8_t SceneUnlocked[Scenes];
    std::uint8_t SceneCompleted[Scenes];
    std::uint8_t Badge[Badges];
    std::uint32_t RandomExhaustSeed[RandomSlots];
    std::uint32_t RandomExhaustIndex[RandomSlots];
    std::uint8_t UnlockedCount;
    std::uint8_t LastSeenUnlockedCount;
    std::uint8_t FirstActivation;
    std::uint32_t PlayTime;
    std::uint32_t ModCount;

    // Every field of this part from a stored record (at least kSize bytes; a shorter one
    // leaves the missing fields 0 and the reader failed).
    void ReadFrom(mw::ByteReader& in) {
        in.Seek(kIdent);
        Ident = in.U32();
        Grade = in.U8();
        savedata::ReadArray(in, kActivityLevel, ActivityLevel);
        savedata::ReadArray(in, kActivitySublevel, ActivitySublevel);
        savedata::ReadArray(in, kActivityRound, ActivityRound);
        savedata::ReadArray(in, kActivityCa, ActivityCa);
        savedata::ReadArray(in, kActivityWa, ActivityWa);
        savedata::ReadArray(in, kActivityPlayedTutorial, ActivityPlayedTutorial);
        savedata::ReadArray(in, kSceneCount, SceneCount);
        savedata::ReadArray(in, kSceneUnlocked, SceneUnlocked);
        savedata::ReadArray(in, kSceneCompleted, SceneCompleted);
        savedata::ReadArray(in, kBadge, Badge);
        savedata::ReadArray(in, kRandomExhaustSeed, RandomExhaustSeed);
        savedata::ReadArray(in, kRandomExhaustIndex, RandomExhaustIndex);
        in.Seek(kUnlockedCount);
        UnlockedCount = in.U8();
        LastSeenUnlockedCount = in.U8();
        FirstActivation = in.U8();
        in.Seek(kPlayTime);
        PlayTime = in.U32();
        ModCount = in.U32();
    }

    // Every field of this part into a stored record; the gaps keep their bytes.
    void WriteTo(RecordWriter& out) const {
        out.Seek(kIdent);
        out.U32(Ident);
        out.U8(Grade);
        savedata::WriteArray(out, kActivityLevel, ActivityLevel);
        savedata::WriteArray(out, kActivitySublevel, ActivitySublevel);
        savedata::WriteArray(out, kActivityRound, ActivityRound);
        savedata::WriteArray(out, kActivityCa, ActivityCa);
        savedata::WriteArray(out, kActivityWa, ActivityWa);
        savedata::WriteArray(out, kActivityPlayedTutorial, ActivityPlayedTutorial);
        savedata::WriteArray(out, kSceneCount, SceneCount);
        savedata::WriteArray(out, kSceneUnlocked, SceneUnlocked);
        savedata::WriteArray(out, kSceneCompleted, SceneCompleted);
        savedata::WriteArray(out, kBadge, Badge);
        savedata::WriteArray(out, kRandomExhaustSeed, RandomExhaustSeed);
        savedata::WriteArray(out, kRandomExhaustIndex, RandomExhaustIndex);
        out.Seek(kUnlockedCount);
        out.U8(UnlockedCount);
        out.U8(LastSeenUnlockedCount);
        out.U8(FirstActivation);
        out.Seek(kPlayTime);
        out.U32(PlayTime);
        out.U32(ModCount);
    }
};

} // namespace mwfw

#endif
