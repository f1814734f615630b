// TObject and TComponent: the small component base the tray icon is built on.
// A component joins its owner's list, is freed by its owner, and takes on the
// owner's designing state (a component a form designer edits stays inert).
#pragma once

#include <vector>

namespace zorvik {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    // Frees the components it owns (they must have been made with new), then
    // leaves its own owner's list.
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const std::vector<TComponent*>& Components() const { return FComponents; }
    bool Designing() const { return FDesigning; }
    // Marks this component and everything it owns as being edited in a designer.
    void SetDesigning(bool Value);

private:
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
    bool FDesigning = false;
};

} // namespace zorvik
