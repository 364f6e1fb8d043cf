/*
 * Mirrors one text field into another that serves as its outline. The text is copied at begin, on
 * the first frame, on a language change and whenever a frame finds the two differing; colour and
 * size follow only if the real field was set to always apply when this component was created.
 */
#include "game/ui/effects/text_stroke.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/ui/text/ui_text_field.h"

void TextStroke::Describe(engine::TypeInfo<TextStroke>& type) {
  type.Field("RealText", &TextStroke::RealText)
      .Field("Stroke", &TextStroke::Stroke)
      .Field("StrokeColor", &TextStroke::StrokeColor)
      .Handler("OnLanguageChanged", &TextStroke::OnLanguageChanged);
}

bool TextStroke::HasReferences() {
  if (RealText && Stroke) return true;
  engine::Log::Warning("TextStroke on object [ {} ] is missing references!", GetNode()->GetName());
  return false;
}

void TextStroke::CopyText() {
  Stroke->text = RealText->text;
  Stroke->ApplyParameters();
}

void TextStroke::OnCreate() {
  if (!HasReferences()) return;
  Stroke->text.clear();
  Stroke->ApplyParameters();
  m_bUpdateAlpha = RealText->ApplyParametersType == UITextField::ApplyTypes::ALWAYS_APPLY;
}

void TextStroke::OnBegin() {
  if (RealText && Stroke) CopyText();
}

void TextStroke::OnFrame() {
  if (!HasReferences()) return;
  UITextField& real = *RealText;
  UITextField& stroke = *Stroke;
  // This first copy skips the alpha test below, so an outline starting at alpha 0 still gets its
  // text.
  if (!m_bInitialized) {
    m_bInitialized = true;
    CopyText();
  }
  // After `OnDisable` has emptied the outline, this difference is what refills it.
  if (StrokeColor.a > 0 && stroke.text != real.text) CopyText();
  if (!m_bUpdateAlpha) return;
  bool changed = false;
  // Only alpha follows the label; red, green and blue stay as set.
  StrokeColor.a = real.color.a;
  if (stroke.color != StrokeColor) {
    stroke.color = StrokeColor;
    changed = true;
  }
  if (stroke.size != real.size) {
    stroke.size = real.size;
    changed = true;
  }
  if (changed) stroke.ApplyParameters();
}

void TextStroke::OnDisable() {
  if (!Stroke) return;
  Stroke->text.clear();
  Stroke->ApplyParameters();
}

void TextStroke::OnLanguageChanged(std::string) {
  if (RealText && Stroke) CopyText();
}

TORVANE_REGISTER(TextStroke);
