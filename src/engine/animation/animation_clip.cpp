/*
 * Builds animation clips, from XML text in Parse or by code through AddCurve and AddEvent, which
 * Parse uses too. A curve's property text is split into a name and a channel, checked against the
 * registered type if it names a component, and merged into the one track for its target. Events
 * are inserted in time order, which playback relies on. Unless a length was set, it grows to fit
 * the longest curve. The loader registered at start-up hands asset text to Parse, where the first
 * error fails the whole clip.
 */
#include "engine/animation/animation_clip.h"

#include "engine/assets/asset.h"
#include "engine/io/xml.h"
#include "engine/scene/component.h"

#include <fmt/format.h>
#include <algorithm>

namespace engine {

namespace {

// The field is a view into the text that was parsed, so it must not outlive that text. The channel
// stays 0 when none is named, which puts a float or bool curve in the first slot.
struct ParsedProperty {
  ClipProperty property = ClipProperty::Field;
  std::string_view field;  // for fields
  int channel = 0;
  bool hasChannel = false;
};

// Colour and axis letters share slots, so r stands where x does; only alpha uses the fourth.
// Anything else gives -1.
int ChannelOf(std::string_view suffix) {
  if (suffix == "x" || suffix == "r") return 0;
  if (suffix == "y" || suffix == "g") return 1;
  if (suffix == "z" || suffix == "b") return 2;
  if (suffix == "a") return 3;
  return -1;
}

Result<ParsedProperty> ParseProperty(std::string_view text, bool onComponent) {
  ParsedProperty parsed;
  // Split at the last dot: position.x becomes position with channel 0, and tint.a becomes tint
  // with channel 3.
  const size_t dot = text.rfind('.');
  std::string_view base = dot == std::string_view::npos ? text : text.substr(0, dot);
  if (dot != std::string_view::npos) {
    parsed.channel = ChannelOf(text.substr(dot + 1));
    parsed.hasChannel = true;
    if (parsed.channel < 0) {
      return Result<ParsedProperty>::Failure(fmt::format("\"{}\" names no channel (x y z or r g b a)", text));
    }
  }
  // Whether the channel fits depends on the field's type, so AddCurve checks that afterwards with
  // CheckFieldChannel.
  if (onComponent) {
    parsed.field = base;
    return parsed;
  }
  static constexpr std::pair<std::string_view, ClipProperty> kTransform[] = {
      {"position", ClipProperty::Position}, {"rotation", ClipProperty::Rotation}, {"scale", ClipProperty::Scale}};
  for (auto [name, property] : kTransform) {
    if (base != name) continue;
    // position.a parses as channel 3, but a transform property has only three axes.
    if (!parsed.hasChannel || parsed.channel > 2) {
      return Result<ParsedProperty>::Failure(
          fmt::format("\"{}\" needs an axis: {}.x, {}.y or {}.z", text, name, name, name));
    }
    parsed.property = property;
    return parsed;
  }
  return Result<ParsedProperty>::Failure(
      fmt::format("\"{}\" is not position, rotation or scale; a field needs its component type", text));
}

// Whether a field of this kind takes the channel written (none for float and bool, x-z for vectors, r-a for colours).
Status CheckFieldChannel(const FieldInfo& field, const ParsedProperty& parsed, std::string_view component) {
  // A break means the kind can be animated but the channel does not fit, and leads to the shared
  // message at the end.
  switch (field.ValueKind()) {
    case FieldValueKind::Float:
    case FieldValueKind::Bool:
      if (!parsed.hasChannel) return {};
      break;
    case FieldValueKind::Vec3:
      if (parsed.hasChannel && parsed.channel <= 2) return {};
      break;
    case FieldValueKind::Color:
      if (parsed.hasChannel) return {};
      break;
    case FieldValueKind::Other:
      return Status::Failure(fmt::format("{}.{} is not a float, bool, Vec3 or Color field, so it cannot be animated",
                                         component, field.Name()));
  }
  return Status::Failure(
      fmt::format("{}.{}: a float or bool field takes no channel, a Vec3 takes .x .y .z and a colour "
                  ".r .g .b .a",
                  component, field.Name()));
}

std::string StemOf(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Cut at the first dot: clips/door.open.xml gives door.
  const size_t dot = file.find('.');
  return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

// On failure the event may be half filled, so the caller must drop it. If several arguments are
// given, int wins over float and float over string.
Status ParseEvent(const XmlElement& element, ClipEvent& event) {
  auto time = element.Attribute("time");
  auto message = element.Attribute("message");
  if (!time || !ParseNumber(*time, event.time)) return Status::Failure("an event needs a numeric time");
  if (!message || message->empty()) return Status::Failure("an event needs a message");
  event.message = Name(*message);
  if (auto value = element.Attribute("int")) {
    event.argKind = ClipEvent::ArgKind::Int;
    if (!ParseNumber(*value, event.intArg)) return Status::Failure("the int argument is not a whole number");
  } else if (auto value = element.Attribute("float")) {
    event.argKind = ClipEvent::ArgKind::Float;
    if (!ParseNumber(*value, event.floatArg)) return Status::Failure("the float argument is not a number");
  } else if (auto value = element.Attribute("string")) {
    event.argKind = ClipEvent::ArgKind::String;
    event.stringArg = *value;
  }
  return {};
}

// Exists for its initialiser, which registers the loader during static initialisation.
const bool kLoaderRegistered = [] {
  AssetStore::RegisterLoader<AnimationClip>(
      [](AssetStore& store, std::string_view path) -> Result<std::shared_ptr<AnimationClip>> {
        auto text = store.ReadText(path);
        if (!text) return Result<std::shared_ptr<AnimationClip>>::Failure(text.Error());
        return AnimationClip::Parse(*text, std::string(path));
      });
  return true;
}();

}  // namespace

// A length of 0 counts as not set and leaves it to the curves.
AnimationClip::AnimationClip(std::string name, float length, WrapMode wrap)
    : name_(std::move(name)), length_(length), lengthSet_(length > 0), wrap_(wrap) {}

// Curves for position.x and position.y at one path share a track. The reference points into the
// track list, so it holds only until another track is added.
ClipTrack& AnimationClip::TrackFor(std::string_view path, ClipProperty property, std::string_view component,
                                   std::string_view field) {
  for (ClipTrack& track : tracks_) {
    if (track.path == path && track.property == property && track.component == component && track.field == field) {
      return track;
    }
  }
  ClipTrack& track = tracks_.emplace_back();
  track.path = path;
  track.property = property;
  track.component = component;
  track.field = field;
  return track;
}

// All checks come before TrackFor, so a refused curve leaves the clip unchanged. An AnimationState
// sizes its bindings when it is given the clip, and tracks made later are not posed by it.
Status AnimationClip::AddCurve(std::string_view path, std::string_view property, Curve curve,
                               std::string_view component) {
  auto parsed = ParseProperty(property, !component.empty());
  if (!parsed) return Status::Failure(parsed.Error());
  if (!component.empty()) {
    const TypeInfoBase* type = TypeRegistry::Find(component);
    if (!type) return Status::Failure(fmt::format("no component type is called {}", component));
    const FieldInfo* field = type->FindField(parsed->field);
    if (!field) return Status::Failure(fmt::format("{} has no field {}", component, parsed->field));
    if (Status fits = CheckFieldChannel(*field, *parsed, component); !fits) return fits;
  }
  ClipTrack& track = TrackFor(path, parsed->property, component, parsed->field);
  // A second curve for the same channel replaces the first.
  track.channels[parsed->channel] = std::move(curve);
  track.mask |= static_cast<uint8_t>(1u << parsed->channel);
  FitLength();
  return {};
}

void AnimationClip::AddEvent(ClipEvent event) {
  // An event goes after those with the same time, so equal times fire in the order added when
  // playing forward. Events do not lengthen the clip, and in a repeating clip of positive length
  // one past the end never fires.
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float time, const ClipEvent& e) { return time < e.time; });
  events_.insert(at, std::move(event));
}

// Only grows: curves of 0.5 and 1.25 seconds give 1.25, and a shorter replacement does not take it
// back.
void AnimationClip::FitLength() {
  if (lengthSet_) return;
  for (const ClipTrack& track : tracks_) {
    for (int i = 0; i < 4; ++i) {
      if (track.mask & (1u << i)) length_ = std::max(length_, track.channels[i].Duration());
    }
  }
}

Result<std::shared_ptr<AnimationClip>> AnimationClip::Parse(std::string_view text, const std::string& fileName) {
  using Out = Result<std::shared_ptr<AnimationClip>>;
  auto document = XmlDocument::Parse(text, fileName);
  if (!document) return Out::Failure(document.Error());
  const XmlElement root = document->Root();
  if (!root || root.Tag() != "clip") return Out::Failure(fmt::format("{}: the root element must be <clip>", fileName));

  auto clip = std::make_shared<AnimationClip>(std::string(root.Attribute("name").value_or(StemOf(fileName))));
  if (auto length = root.Attribute("length")) {
    if (!ParseNumber(*length, clip->length_) || clip->length_ < 0) {
      return Out::Failure(fmt::format("{}: length must be a number of seconds", document->Where(root)));
    }
    // A length of 0 is accepted and means the same as none: the curves decide.
    clip->lengthSet_ = clip->length_ > 0;
  }
  if (auto wrap = root.Attribute("wrap")) {
    auto mode = ParseEnum<WrapMode>(*wrap);
    if (!mode) {
      return Out::Failure(
          fmt::format("{}: wrap is clamp, once, loop or pingpong, not \"{}\"", document->Where(root), *wrap));
    }
    clip->wrap_ = *mode;
  }

  std::string error;
  root.ForEachChild([&](const XmlElement& element) {
    // The callback cannot end the walk, so after an error the remaining children are passed over
    // and the first message is kept.
    if (!error.empty()) return;
    const std::string where = document->Where(element);
    if (element.Tag() == "event") {
      ClipEvent event;
      if (Status read = ParseEvent(element, event); !read) {
        error = fmt::format("{}: {}", where, read.Error());
        return;
      }
      clip->AddEvent(std::move(event));
      return;
    }
    if (element.Tag() != "curve") {
      error = fmt::format("{}: a clip holds <curve> and <event> elements, not <{}>", where, element.Tag());
      return;
    }
    auto property = element.Attribute("property");
    if (!property) {
      error = fmt::format("{}: a curve needs a property", where);
      return;
    }
    auto keys = element.Attribute("keys");
    // A keys attribute takes precedence; the element itself is parsed only without one.
    auto curve = keys ? ParseCurveText(*keys) : ParseCurveElement(element);
    if (!curve) {
      error = fmt::format("{}: {}", where, curve.Error());
      return;
    }
    if (curve->Empty()) {
      error = fmt::format("{}: a curve needs keys", where);
      return;
    }
    // No path means the animated object itself, and no component means a transform property.
    Status added = clip->AddCurve(element.Attribute("path").value_or(""), *property, std::move(curve.Value()),
                                  element.Attribute("component").value_or(""));
    if (!added) error = fmt::format("{}: {}", where, added.Error());
  });
  if (!error.empty()) return Out::Failure(error);
  return clip;
}

}  // namespace engine
