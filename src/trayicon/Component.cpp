// The component base: ownership and the designing state.
#include "trayicon/Component.h"

#include <algorithm>

namespace zorvik {

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner) {
        FOwner->FComponents.push_back(this);
        FDesigning = FOwner->FDesigning;
    }
}

TComponent::~TComponent() {
    // Each owned component removes itself from FComponents as it goes.
    while (!FComponents.empty())
        delete FComponents.back();
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::SetDesigning(bool Value) {
    FDesigning = Value;
    for (TComponent* c : FComponents)
        c->SetDesigning(Value);
}

} // namespace zorvik
