/*
 * Connects the game to the portal hub and opens store pages from the link buttons. At start the
 * manager finds the hub, subscribes to its events and asks for the embed variables, whose answer
 * may replace the store addresses set in the scene. Highscore requests go out only with a hub and
 * on a portal page; they lock the UI camera's input until the hub reports that the table was
 * closed. UILinksBar picks one of the manager's addresses by button name and runs it in the page
 * as a script built by OpenWindowScript.
 */
#include "game/portal/pellora_api_manager.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/core/collaborators.h"
#include "game/pages/preloader/ui_preloader.h"
#include "game/portal/js_caller.h"
#include "game/portal/pellora_api.h"
#include "game/portal/pellora_utils.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "platform/page_bridge.h"

#include <algorithm>
#include <cctype>

TORVANE_REGISTER(com::pellora::PelloraAPIManager);
TORVANE_REGISTER(UILinksBar);

namespace com::pellora {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

/// A store address from the embed variables: a text of at least one character.
void TakeAddress(const engine::Json& variables, std::string_view member, std::string& address) {
  const engine::Json& value = variables[member];
  // Anything else leaves `address` untouched, so the scene's built-in address stays in force.
  if (value.IsString() && !value.AsString().empty()) address = std::string(value.AsString());
}

}  // namespace

std::string ScriptString(std::string_view text) {
  std::string quoted = PelloraUtils::Quote(text);
  // `a</b` is quoted to `"a</b"` and becomes `"a<\/b"`. Script reads `\/` as a plain slash, so the
  // text keeps its meaning, but an HTML parser no longer sees a closing tag. The search goes on
  // three characters later, past the sequence just written.
  for (size_t at = quoted.find("</"); at != std::string::npos; at = quoted.find("</", at + 3))
    quoted.insert(at + 1, "\\");
  return quoted;
}

bool IsWebAddress(std::string_view address) {
  // The test includes "://", so other schemes and relative addresses are refused.
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

std::optional<std::string> OpenWindowScript(std::string_view address) {
  if (!IsWebAddress(address)) return std::nullopt;
  // ScriptString brings its own quotes, so the address must not be quoted again here.
  return "window.open(" + ScriptString(address) + ",'_blank')";
}

void PelloraAPIManager::Describe(engine::TypeInfo<PelloraAPIManager>& type) {
  type.Field("url_store_IOS", &PelloraAPIManager::url_store_IOS)
      .Field("url_store_Google", &PelloraAPIManager::url_store_Google)
      .Field("url_store_Windows", &PelloraAPIManager::url_store_Windows)
      .Field("url_store_Amazon", &PelloraAPIManager::url_store_Amazon)
      .Field("developerHost", &PelloraAPIManager::developerHost)
      .Field("testHost", &PelloraAPIManager::testHost)
      .Field("uiCameraTag", &PelloraAPIManager::uiCameraTag);
}

void PelloraAPIManager::OnBegin() {
  engine::Node* hubObject = GetWorld().Find("PelloraAPI");
  pelloraAPI = KVX::Core::Require(*this, hubObject ? hubObject->Get<PelloraAPI>() : nullptr,
                                  "PelloraAPI on the object \"PelloraAPI\"");
  // Without the hub nothing is subscribed, and pelloraAPI stays null for the other methods to
  // test.
  if (!pelloraAPI) return;
  pelloraAPI->HighscoresClosed.Subscribe(
      [this](PelloraAPI& sender, const EventArgs& e) { OnHighscoreClose(sender, e); });
  pelloraAPI->EmbedVariablesReceived.Subscribe(
      [this](PelloraAPI& sender, const EmbedVariablesEventArgs& e) { OnEmbedVariablesReceived(sender, e); });
  // Asked only after subscribing: the hub raises EmbedVariablesReceived only when it has
  // listeners, so an answer that came earlier would be lost.
  GetParameters();
}

bool PelloraAPIManager::IsPortalAddress(std::string_view address, std::string_view developerHost,
                                        std::string_view testHost) {
  const auto holds = [address](std::string_view host) {
    // An unset host is skipped, since an empty string is found in every address and would rule out
    // every page. The match is a case-sensitive substring of the whole address, so a host setting
    // of "dev" excludes any address containing "dev".
    return !host.empty() && address.find(host) != std::string_view::npos;
  };
  return !holds(developerHost) && !holds(testHost) && !address.starts_with("file:");
}

bool PelloraAPIManager::IsOnPellora() const {
  const platform::PageBridge* page = JSCaller::Page();
  if (!page || page->InEditor()) return false;
  return IsPortalAddress(page->DocumentAddress(), developerHost, testHost);
}

void PelloraAPIManager::GetParameters() {
  if (pelloraAPI && IsOnPellora()) pelloraAPI->GetEmbedVariables();
}

void PelloraAPIManager::BroadcastToUICamera(std::string_view message) const {
  // With no node under the tag the message is dropped.
  if (engine::Node* camera = GetWorld().FindWithTag(engine::Name(uiCameraTag)))
    camera->Broadcast(engine::Name(message));
}

void PelloraAPIManager::ShowHighscores(const HighscoreData& hd) {
  engine::Log::Info("ShowHighscores");
  // Tested before the lock below. Off the portal no table would open, so no close notice would
  // come to unlock the input.
  if (!pelloraAPI || !IsOnPellora()) return;
  BroadcastToUICamera("LockInput");
  // Level 0 means the default table, and a name given with it is ignored: {0, "Bay"} asks for the
  // same table as {0, ""}.
  if (hd.level == 0) {
    pelloraAPI->ShowHighscores();
  } else if (!hd.levelName.empty()) {
    // Score 0 with a name is the same call the hub's ShowHighscores(level, levelName) makes.
    pelloraAPI->SaveHighscore(0, hd.level, hd.levelName);
  } else {
    pelloraAPI->ShowHighscores(hd.level);
  }
}

void PelloraAPIManager::SaveHighscore(int32_t score) { SaveHighscore(score, 0, ""); }
void PelloraAPIManager::SaveHighscore(int32_t score, uint32_t level) { SaveHighscore(score, level, ""); }

void PelloraAPIManager::SaveHighscore(int32_t score, uint32_t level, std::string_view levelName) {
  if (!pelloraAPI || !IsOnPellora()) return;
  BroadcastToUICamera("LockInput");
  pelloraAPI->SaveHighscore(score, level, levelName);
}

void PelloraAPIManager::OnHighscoreClose(PelloraAPI& /*sender*/, const EventArgs& /*args*/) {
  // Ends the state begun by LockInput in ShowHighscores and SaveHighscore.
  BroadcastToUICamera("ShowContinueButtons");
  BroadcastToUICamera("UnlockInput");
}

void PelloraAPIManager::OnEmbedVariablesReceived(PelloraAPI& /*sender*/, const EmbedVariablesEventArgs& args) {
  if (UIManager* ui = UIManager::Instance(); ui && ui->ActivePage()) {
    // Set before the variables are examined, so an answer without usable content still lets the
    // loader page go on.
    if (UIPreloader* preloader = ui->ActivePage()->GetNode()->Get<UIPreloader>()) preloader->canProcede = true;
  }
  const auto& variables = args.EmbedVariables().Dictionary();
  if (!variables) return;
  // Each address is taken on its own; a missing one does not affect the other three.
  TakeAddress(*variables, "1000_ios_url", url_store_IOS);
  TakeAddress(*variables, "1000_google_url", url_store_Google);
  TakeAddress(*variables, "1000_windows_url", url_store_Windows);
  TakeAddress(*variables, "1000_amazon_url", url_store_Amazon);
}

}  // namespace com::pellora

void UILinksBar::Describe(engine::TypeInfo<UILinksBar>& type) {
  type.Field("interfaceSounds", &UILinksBar::interfaceSounds)
      .Handler("OnDownloadVersionRelease", &UILinksBar::OnDownloadVersionRelease);
}

void UILinksBar::OnDownloadVersionRelease(UIButton* button) {
  // Looked up on the first press and kept; while nothing is found, each press tries again.
  if (!interfaceSounds.Get()) {
    if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds")))
      interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  }
  if (TorvaneInterfaceSounds* sounds = interfaceSounds.Get())
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  // The conditional yields a temporary string, which the const reference keeps alive to the end of
  // the function. A null button gives an empty name, which matches no store below.
  const std::string& name = button ? button->GetNode()->GetName() : "";
  engine::Log::Info("LINK BUTTON: {}", name);
  // Found by tag here but by name in OnBegin, so the hub's object needs both set to "PelloraAPI".
  engine::Node* hubObject = GetWorld().FindWithTag(engine::Name("PelloraAPI"));
  auto* manager = hubObject ? hubObject->Get<com::pellora::PelloraAPIManager>() : nullptr;
  if (!manager) return;
  // Read at the press, so an address that came with the embed variables is used even if the bar
  // existed earlier.
  const std::string* address = name == "btAmazon"         ? &manager->Url_store_Amazon()
                               : name == "btGoogle"       ? &manager->Url_store_Google()
                               : name == "btWindowsPhone" ? &manager->Url_store_Windows()
                               : name == "btAppStore"     ? &manager->Url_store_IOS()
                                                          : nullptr;
  if (!address) return;
  const auto script = com::pellora::OpenWindowScript(*address);
  // Reached with an empty address too, for instance when neither the scene nor the embed variables
  // supplied one.
  if (!script) {
    engine::Log::Warning("LINK BUTTON: {} has no web address to open", name);
    return;
  }
  if (platform::PageBridge* page = com::pellora::JSCaller::Page()) page->Evaluate(*script);
}
