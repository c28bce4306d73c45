#ifndef MWFW_CUTSCENESTEPS_H
#define MWFW_CUTSCENESTEPS_H

#include <cstdint>
#include <string>

namespace mw {
class TileAnimation;
}

namespace mwfw {

class Sequencer;

// What the tile-animation and video cut-scenes share: the skip input and the script steps.

// True on a pressed A, B or shoulder button, or on a new touch.
bool CutSceneSkipPressed();

// Each appends one untagged step; sounds at priority 100, a negative wait as none.
void AppendCutSceneAnim(Sequencer& sequencer, mw::TileAnimation* animation, std::uint32_t sequence, bool noWait);
void AppendCutSceneWait(Sequencer& sequencer, int ms);
void AppendCutSceneSound(Sequencer& sequencer, const std::string& name, bool noWait, std::uint32_t category);
void AppendCutSceneStreamingSound(Sequencer& sequencer, const std::string& name, bool noWait,
                                  std::uint32_t category);
void AppendCutSceneMemorySound(Sequencer& sequencer, const std::string& name, bool noWait, std::uint32_t category);

} // namespace mwfw

#endif
