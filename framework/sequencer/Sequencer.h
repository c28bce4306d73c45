#ifndef MWFW_SEQUENCER_H
#define MWFW_SEQUENCER_H

#include <cstddef>
#include <cstdint>
#include <list>

namespace mwfw {

class SequencerItem;

// A script: an ordered queue of steps run one after another, at most one finishing per
// Update. The head is the running step; the others wait. The sequencer owns every step
// put into it and deletes each one when it leaves the queue.
//
// A step may reach code that empties or trims this same sequencer while it runs (a state
// handler that calls the owner's SeqEmpty, a step that ends its own scene). The step is
// then terminated and unlinked at once, but deleted only when its own call has returned,
// and Update touches nothing of it afterwards. Even the sequencer's destruction from
// inside a step is safe.
class Sequencer {
public:
    typedef std::list<SequencerItem*> ItemList;
    typedef ItemList::iterator Position;

    Sequencer();
    virtual ~Sequencer();

    // Takes ownership; a null item is not queued (the end position is returned).
    Position AppendItem(SequencerItem* item);
    void AppendItems(SequencerItem** items, int count);
    Position InsertBefore(Position position, SequencerItem* item);
    // At End(), appends.
    Position InsertAfter(Position position, SequencerItem* item);
    // Runs next: right after a head that has started, otherwise as the new head.
    Position Prepend(SequencerItem* item);

    void Update(std::uint32_t ms);

    bool IsEmpty() const { return m_Items.empty(); }
    std::size_t GetCount() const { return m_Items.size(); }
    // The number of queued steps (running or waiting) with that id.
    std::uint32_t HasSeqID(std::uint32_t id) const;
    // Removes the first step from the head with that id, or every such step; each is
    // terminated if it had started, then deleted. True when one was removed.
    bool TerminateItemID(std::uint32_t id, bool all);
    void Empty();
    // Removes the head, terminating it if it had started.
    void PopItem();

    Position Begin() { return m_Items.begin(); }
    Position End() { return m_Items.end(); }
    // The running step, or null.
    SequencerItem* GetHead() const { return m_Items.empty() ? nullptr : m_Items.front(); }

private:
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    // The step Update is running, on Update's stack.
    struct Run {
        SequencerItem* item;
        bool removed;      // unlinked during its own call; Update deletes it
        bool sequencerGone;
    };

    // Unlinks, terminates if active, and deletes (or leaves to Update when running).
    void Remove(Position position);
    // After a call into the running step: when the step was removed meanwhile, deletes it
    // and answers true. Static, since the sequencer itself may be gone.
    static bool Settle(Sequencer* self, Run& run);

    ItemList m_Items;
    Run* m_pRun;
};

} // namespace mwfw

#endif
