/*
 * Copies the source label's text to the target each update, if both exist and differ.
 */
#include "content/LabelEcho.h"

#include "platform/ui/Text.h"

namespace content {

void LabelEcho::Update() {
    const platform::Text* source = from.Get();
    platform::Text* target = to.Get();
    if (source != nullptr && target != nullptr && target->text != source->text) target->text = source->text;
}

} // namespace content
