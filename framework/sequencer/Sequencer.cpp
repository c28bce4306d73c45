/*
 * Drives the head step through Initialize, Update and Terminate, then unlinks and deletes it.
 * During these calls m_pRun points at a record on Update's stack. Remove marks that record instead
 * of deleting the running step, the destructor marks it when the sequencer goes away, and Settle
 * reads both marks after each call, before Update touches the step or the queue again.
 */
#include "framework/sequencer/Sequencer.h"

#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

Sequencer::Sequencer() : m_pRun(nullptr) {}

Sequencer::~Sequencer() {
    Run* run = m_pRun;
    Empty();
    // Keeps the Update further up the stack from writing m_pRun in a destroyed object.
    if (run) run->sequencerGone = true;
}

Sequencer::Position Sequencer::AppendItem(SequencerItem* item) {
    if (!item) return m_Items.end();
    return m_Items.insert(m_Items.end(), item);
}

void Sequencer::AppendItems(SequencerItem** items, int count) {
    if (!items) return;
    for (int i = 0; i < count; ++i) AppendItem(items[i]);
}

Sequencer::Position Sequencer::InsertBefore(Position position, SequencerItem* item) {
    if (!item) return m_Items.end();
    return m_Items.insert(position, item);
}

Sequencer::Position Sequencer::InsertAfter(Position position, SequencerItem* item) {
    if (!item) return m_Items.end();
    // The end position has no successor, so std::next must not be applied to it.
    if (position == m_Items.end()) return AppendItem(item);
    return m_Items.insert(std::next(position), item);
}

Sequencer::Position Sequencer::Prepend(SequencerItem* item) {
    if (!item) return m_Items.end();
    // A started head must stay first, since Update takes the front: with A running and B waiting,
    // prepending C gives A, C, B.
    if (!m_Items.empty() && m_Items.front()->IsActive()) return m_Items.insert(std::next(m_Items.begin()), item);
    return m_Items.insert(m_Items.begin(), item);
}

bool Sequencer::Settle(Sequencer* self, Run& run) {
    if (!run.removed) return false;
    // The member is cleared only while the sequencer exists; the step is deleted either way.
    if (!run.sequencerGone) self->m_pRun = nullptr;
    delete run.item;
    return true;
}

void Sequencer::Update(std::uint32_t ms) {
    // A step that updates its own sequencer again gets nothing from the inner call.
    if (m_Items.empty() || m_pRun) return;
    const Position head = m_Items.begin();
    SequencerItem* item = *head;
    Run run = {item, false, false};
    m_pRun = &run;

    if (!item->IsActive()) {
        // Set before Initialize, so that a removal from inside it also terminates the step.
        item->SetActive(true);
        item->Initialize();
        if (Settle(this, run)) return;
        if (!item->IsActive()) {
            // Counts as finished: dropped without Update or Terminate.
            m_pRun = nullptr;
            m_Items.erase(head);
            delete item;
            return;
        }
    }

    const bool running = item->Update(ms);
    if (Settle(this, run)) return;
    if (running) {
        m_pRun = nullptr;
        return;
    }
    // A step that cleared its own flag during Update is dropped without Terminate.
    if (item->IsActive()) {
        // Cleared first, so that if Terminate empties this queue, Remove does not call Terminate a
        // second time.
        item->SetActive(false);
        item->Terminate();
        if (Settle(this, run)) return;
    }
    m_pRun = nullptr;
    // The list iterator is still valid, even if steps around the head were added or removed during
    // the calls.
    m_Items.erase(head);
    delete item;
}

std::uint32_t Sequencer::HasSeqID(std::uint32_t id) const {
    std::uint32_t count = 0;
    for (SequencerItem* item : m_Items)
        if (item->GetID() == id) ++count;
    return count;
}

void Sequencer::Remove(Position position) {
    SequencerItem* item = *position;
    // Unlinked before Terminate, so a Terminate that changes the queue finds it gone.
    m_Items.erase(position);
    if (item->IsActive()) {
        item->SetActive(false);
        item->Terminate();
    }
    // The running step's own code is still on the stack, so it is only marked here and Settle
    // deletes it later.
    if (m_pRun && m_pRun->item == item) {
        m_pRun->removed = true;
        return;
    }
    delete item;
}

bool Sequencer::TerminateItemID(std::uint32_t id, bool all) {
    bool removed = false;
    // From the head again after every removal: a Terminate may have changed the queue.
    for (;;) {
        // With ids 5, 7, 5 and all set, asking for 5 takes two removing passes and a third that
        // finds nothing, provided no Terminate changes the queue.
        Position found = m_Items.end();
        for (Position p = m_Items.begin(); p != m_Items.end(); ++p) {
            if ((*p)->GetID() == id) {
                found = p;
                break;
            }
        }
        if (found == m_Items.end()) break;
        Remove(found);
        removed = true;
        if (!all) break;
    }
    return removed;
}

void Sequencer::Empty() {
    while (!m_Items.empty()) Remove(m_Items.begin());
}

void Sequencer::PopItem() {
    if (!m_Items.empty()) Remove(m_Items.begin());
}

} // namespace mwfw
