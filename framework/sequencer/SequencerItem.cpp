/*
 * Gives every hook a do-nothing default, so a concrete step overrides only what it needs.
 */
#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

SequencerItem::SequencerItem(std::uint32_t id) : m_bActive(false), m_Id(id) {}

SequencerItem::~SequencerItem() {
    if (m_bActive) {
        m_bActive = false;
        SequencerItem::Terminate();
    }
}

void SequencerItem::Initialize() {}

bool SequencerItem::Update(std::uint32_t) { return false; }

// Resets the id to 0, the untagged value, so GetID no longer reports the step's tag afterwards.
void SequencerItem::Terminate() { m_Id = 0; }

std::uint32_t SequencerItem::GetID() { return m_Id; }

} // namespace mwfw
