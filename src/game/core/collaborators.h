#pragma once

#include "engine/scene/component.h"

#include <source_location>
#include <string_view>

namespace KVX::Core {

/// The collaborators' contract (docs/architecture.md, "Collaborators"): a component resolves what it works with once,
/// where it begins, into `engine::Ref`s, and its bodies then use them without a guard. A collaborator that must be
/// there goes through `Require` (or `Requirements`, for several resolved together); one that a scene may lack on
/// purpose is named in the component's header with when it may be missing, and only the bodies that use it guard it.

/// Reports a required collaborator that is missing: one error naming the component and the collaborator, and a
/// failed assertion in the builds that check them (debug and sanitize). Once per component and collaborator: a
/// component that tries again (at each entry of a page, say) does not repeat it.
void ReportMissingCollaborator(const engine::Component& owner, std::string_view collaborator,
                               const std::source_location& where);

/// `found`, unchanged. When it is null the scene is wired wrong: that is reported, here, naming `owner`'s type and
/// `collaborator` (what it is and where it should be: "UIManager", "TorvaneGameplay on the object tagged ...").
template <class T>
T* Require(const engine::Component& owner, T* found, std::string_view collaborator,
           std::source_location where = std::source_location::current()) {
  if (!found) ReportMissingCollaborator(owner, collaborator, where);
  return found;
}

/// Several required collaborators resolved together, so that a component keeps either all of them or none: each
/// missing one is reported as by `Require`, and `Complete` says whether the component may go on. A component whose
/// resolution is not complete keeps nothing and stands down, rather than fail later at its first use.
class Requirements {
 public:
  explicit Requirements(const engine::Component& owner) : owner_(owner) {}

  template <class T>
  T* operator()(T* found, std::string_view collaborator, std::source_location where = std::source_location::current()) {
    complete_ = Require(owner_, found, collaborator, where) != nullptr && complete_;
    return found;
  }
  bool Complete() const { return complete_; }

 private:
  const engine::Component& owner_;
  bool complete_ = true;
};

}  // namespace KVX::Core
