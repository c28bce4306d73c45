/*
 * Routes a voice code to whatever can sound it: SpeakerOf reads the speaker from the code's
 * letters, and Say tries the talker, then the queue, then an immediate clip. The first route
 * available ends the call, so a line goes out once.
 */
#include "game/world/WorldVoice.h"

#include <cstring>

#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/Sequencer.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/Talker.h"

namespace game {

WorldVoice::Speaker WorldVoice::SpeakerOf(const char* code) {
    // The tests run left to right and stop at a terminator, so a short code is not read past its
    // end. "PKQN0033" passes and yields Q and N, hence eQuon.
    if (!code || std::strncmp(code, "PK", 2) != 0 || !code[2] || !code[3]) return eUnknown;
    const char a = code[2];
    const char b = code[3];
    if (a == 'Q' && b == 'N') return eQuon;
    if (a == 'P' && b == 'R') return ePirra;
    if (a == 'M' && b == 'T') return eMrTrumbal;
    if (a == 'V' && b == 'K') return eVinKel;
    if (a == 'N' && b == 'A') return eNarrator;
    return eUnknown;
}

void WorldVoice::Say(Talker* talker, const char* code, bool facingRight, mwfw::Sequencer* lines) {
    if (!code) return;
    if (talker) {
        talker->PlayVo(code, facingRight, false, true);
        return;
    }
    if (lines) {
        lines->AppendItem(new mwfw::PlayStreamingSoundSeqItem(code, SoundCategory::eVoice, kLineId, false, kVoicePriority));
        return;
    }
    PlayClip(code);
}

void WorldVoice::PlayClip(const char* code) {
    mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    // Without a sound manager the clip is silently dropped.
    if (!sounds || !code) return;
    // The category keeps its own copy, so the temporary may go at once.
    mw::StreamingSound clip(code, true);
    clip.SetPriority(kVoicePriority);
    sounds->Play(&clip, SoundCategory::eVoice, true);
}

} // namespace game
