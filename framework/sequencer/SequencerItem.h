#ifndef MWFW_SEQUENCERITEM_H
#define MWFW_SEQUENCERITEM_H

#include <cstdint>

namespace mwfw {

// Tags scripts give their items, so that a group of them can be cut short by id.
const std::uint32_t kSeqIdUntagged = 0;
// A voice line or animation that a hint, a touch or the next question may cut short.
const std::uint32_t kSeqIdInterruptible = 123;
// The same role inside the sort-into-bins activity.
const std::uint32_t kSeqIdSortInterruptible = 1234;
// The item that ends a scene; a mark only, nothing removes by it.
const std::uint32_t kSeqIdDoneScene = 666;

// One step of a script run by a Sequencer. The sequencer sets the active flag and calls
// Initialize when the step starts, then Update once per frame until it answers false,
// then Terminate while the flag is still set, and deletes the step. The base step is
// done at once.
class SequencerItem {
public:
    explicit SequencerItem(std::uint32_t id = kSeqIdUntagged);
    // A step deleted while active is terminated (base Terminate only: the derived part
    // is already gone).
    virtual ~SequencerItem();

    virtual void Initialize();
    // True while the step still runs.
    virtual bool Update(std::uint32_t ms);
    virtual void Terminate();
    virtual std::uint32_t GetID();

    bool IsActive() const { return m_bActive; }
    // A step that clears its own flag in Initialize is dropped without Update or
    // Terminate.
    void SetActive(bool active) { m_bActive = active; }

protected:
    bool m_bActive;
    std::uint32_t m_Id;

private:
    SequencerItem(const SequencerItem&) = delete;
    SequencerItem& operator=(const SequencerItem&) = delete;
};

} // namespace mwfw

#endif
