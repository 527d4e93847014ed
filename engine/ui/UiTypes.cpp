/*
 * Describes the UI module to a type registry: two enumerations first, then the components, with
 * the fields and operations that are registered for them under string names. Each component call
 * returns something that further calls chain onto, so one statement is the whole description of
 * one type. Fields and operations are given as member pointers, so a renamed member stops this
 * from compiling, but the string beside it is not checked against it. A member left out of its
 * chain is not registered by this function.
 */
#include "engine/ui/UiTypes.h"

#include "engine/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

void registerUiTypes(TypeRegistry& r) {
    // Each pair ties a name to its value, so reordering the pairs cannot mix up alignments, while
    // a mistyped string would go unnoticed by the compiler.
    r.enumeration<TextAlign>("TextAlign", {{"UpperLeft", TextAlign::UpperLeft},
                                           {"UpperCenter", TextAlign::UpperCenter},
                                           {"UpperRight", TextAlign::UpperRight},
                                           {"MiddleLeft", TextAlign::MiddleLeft},
                                           {"MiddleCenter", TextAlign::MiddleCenter},
                                           {"MiddleRight", TextAlign::MiddleRight},
                                           {"LowerLeft", TextAlign::LowerLeft},
                                           {"LowerCenter", TextAlign::LowerCenter},
                                           {"LowerRight", TextAlign::LowerRight}});
    // Covers a press, its release, the click and the three stages of a drag; a new kind needs a
    // pair here to have a registered name.
    r.enumeration<PointerEventKind>("PointerEventKind", {{"PointerDown", PointerEventKind::PointerDown},
                                                         {"PointerUp", PointerEventKind::PointerUp},
                                                         {"PointerClick", PointerEventKind::PointerClick},
                                                         {"BeginDrag", PointerEventKind::BeginDrag},
                                                         {"Drag", PointerEventKind::Drag},
                                                         {"EndDrag", PointerEventKind::EndDrag}});

    // refreshLayout is registered as an operation, next to the plain data fields that describe the
    // canvas.
    r.component<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder)
        .op("refreshLayout", &Canvas::refreshLayout);
    r.component<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);

    // Graphic holds color and raycastTarget for both Text and Image. They name it through
    // base<Graphic>() instead of listing the two fields again, so a field added here belongs to
    // one place only.
    r.component<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    // The label string is registered twice, as the field text and through the operation setText;
    // these are separate routes, one to the member itself and one to the method.
    r.component<Text>("Text")
        .base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .op("setText", &Text::setText);
    r.component<Image>("Image").base<Graphic>().field("sprite", &Image::sprite);

    r.component<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .op("press", &Button::press);
    // Like Text, this offers both the raw field isOn and the operations setIsOn and toggle, so
    // keep the field and the operations apart when changing either.
    r.component<Toggle>("Toggle")
        .field("isOn", &Toggle::isOn)
        .field("interactable", &Toggle::interactable)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .op("setIsOn", &Toggle::setIsOn)
        .op("toggle", &Toggle::toggle);
    r.component<ScrollView>("ScrollView")
        .field("content", &ScrollView::content)
        .field("viewport", &ScrollView::viewport)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical);
    r.component<EventTrigger>("EventTrigger").field("entries", &EventTrigger::entries);
}

}  // namespace engine
