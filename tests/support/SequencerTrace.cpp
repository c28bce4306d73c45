/*
 * Turns changes at the head of a sequencer into a list of started and ended steps. Poll compares
 * the head with the one it saw last and, on a change, logs the old item's end and then the new
 * item's start under the same poll count. An item that arrives and leaves between two polls is not
 * recorded.
 */
#include "tests/support/SequencerTrace.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "framework/sequencer/HoldAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayMemorySoundSeqItem.h"
#include "framework/sequencer/PlaySoundSeqItem.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/Sequencer.h"
#include "framework/sequencer/SequencerItem.h"
#include "framework/sequencer/WaitOnAnimSeqItem.h"
#include "framework/sequencer/WaitSeqItem.h"

namespace testsupport {

namespace {

// Shortens the dynamic type's name, so mwfw::WaitSeqItem reads Wait. If demangling fails, the raw
// typeid name goes through the same trimming.
std::string ClassName(const mwfw::SequencerItem& item) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(item).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string text = status == 0 && name ? name.get() : typeid(item).name();
    // Templates keep their arguments out: "mwfw::ClassFuncSeqItem<...>" reads ClassFuncSeqItem.
    const std::size_t angle = text.find('<');
    // Has to come before the namespace cut: a "::" inside the template arguments would otherwise
    // be the last one found, and the class name would be lost.
    if (angle != std::string::npos) text.erase(angle);
    const std::size_t colon = text.rfind("::");
    if (colon != std::string::npos) text.erase(0, colon + 2);
    const std::string suffix = "SeqItem";
    // The strict size test keeps a class named just SeqItem from ending up empty.
    if (text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
        text.erase(text.size() - suffix.size());
    return text;
}

std::string AnimName(const mw::TileAnimation* animation) {
    if (!animation || !animation->GetTileAnimData()) return "?";
    return animation->GetTileAnimData()->GetName();
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

} // namespace

// A null item gives an empty type and text, as every cast then yields null. The first matching
// cast wins, so a derived item type must be tested before its base. Types not listed here are
// reported by type alone.
std::string SequencerTrace::Describe(mwfw::SequencerItem* item, std::string& type) {
    type = item ? ClassName(*item) : std::string();
    if (auto* s = dynamic_cast<mwfw::PlayStreamingSoundSeqItem*>(item)) return s->GetSound().GetName();
    if (auto* s = dynamic_cast<mwfw::PlayMemorySoundSeqItem*>(item)) return s->GetSound().GetName();
    if (auto* s = dynamic_cast<mwfw::PlaySoundSeqItem*>(item)) return s->GetSound() ? s->GetSound()->GetName() : "";
    if (auto* w = dynamic_cast<mwfw::WaitSeqItem*>(item)) return std::to_string(w->GetDuration());
    if (auto* a = dynamic_cast<mwfw::PlayAnimSequenceSeqItem*>(item)) return AnimName(a->GetAnimation()) + " " + Hex(a->GetSequence());
    if (auto* a = dynamic_cast<mwfw::HoldAnimSequenceSeqItem*>(item)) return AnimName(a->GetAnimation()) + " " + Hex(a->GetSequence());
    if (auto* a = dynamic_cast<mwfw::WaitOnAnimSeqItem*>(item)) return AnimName(a->GetAnimation());
    return std::string();
}

void SequencerTrace::Poll() {
    ++m_polls;
    if (!m_sequencer) return;
    mwfw::SequencerItem* head = m_sequencer->GetHead();
    // Compared by address, so an item that stays at the head over several polls is logged once.
    if (head == m_head) return;
    // Uses the strings captured when the item appeared, so the old item is not touched here and
    // need not exist any more.
    if (m_head) m_steps.push_back(Step{false, m_headType, m_headWhat, m_polls});
    m_head = head;
    m_headType.clear();
    m_headWhat.clear();
    if (!head) return;
    m_headWhat = Describe(head, m_headType);
    m_steps.push_back(Step{true, m_headType, m_headWhat, m_polls});
}

void SequencerTrace::Detach() {
    // An item still at the head gets its closing step here; with m_head then null, a second Detach
    // adds nothing.
    if (m_head) m_steps.push_back(Step{false, m_headType, m_headWhat, m_polls});
    m_head = nullptr;
    m_sequencer = nullptr;
}

std::vector<std::string> SequencerTrace::Started() const {
    std::vector<std::string> lines;
    for (const Step& s : m_steps)
        if (s.started) lines.push_back(s.what.empty() ? s.type : s.type + " " + s.what);
    return lines;
}

std::vector<std::string> SequencerTrace::Lines() const {
    std::vector<std::string> lines;
    for (const Step& s : m_steps) lines.push_back((s.started ? "+ " : "- ") + (s.what.empty() ? s.type : s.type + " " + s.what));
    return lines;
}

} // namespace testsupport
