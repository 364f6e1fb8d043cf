#include "game/core/collaborators.h"

#include "engine/base/log.h"
#include "game/core/asserts.h"

#include <set>
#include <string>
#include <tuple>

namespace KVX::Core {

void ReportMissingCollaborator(const engine::Component& owner, std::string_view collaborator,
                               const std::source_location& where) {
  // An identity is never reused for another object, so what is remembered here cannot silence a later component.
  static std::set<std::tuple<uint32_t, uint32_t, std::string>> reported;
  if (!reported.emplace(owner.Id().slot, owner.Id().generation, std::string(collaborator)).second) return;
  const std::string text =
      std::string(owner.Type().TypeName()) + ": the scene lacks its required " + std::string(collaborator);
#ifndef NDEBUG
  // The assertion logs the text with the place that asked.
  Asserts::Assert(false, text, where);
#else
  (void)where;
  engine::Log::Error("{}", text);
#endif
}

}  // namespace KVX::Core
