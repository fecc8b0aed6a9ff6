/*
 * Walks a parsed description tree from its Form root and turns it into a FormPlan, raising an
 * invalid-description error at the first fault. plan reads the form's own settings, then hands
 * each child to pictureBox, timer or image. pictureBox treats its own children the same way and
 * appends its images to the form-wide list, so every image ends up in one flat vector whatever its
 * parent. m_names and m_elements are shared by all of these and keep names, and each array's
 * indices, unique across the whole tree. A second plan call on the same planner would find the
 * first tree's names already taken.
 */
#include "FormPlanner.h"

#include "Picture.h"
#include "RuntimeError.h"
#include "SettingReader.h"
#include "Twips.h"

#include <limits>

namespace forms {

namespace {

    // One bound serves every position setting, negatives of the same size included.
    constexpr std::int64_t maxTwips = SettingReader::maxTwips;

} // namespace

FormPlanner::FormPlanner(std::span<const std::uint8_t> records)
    : m_records(records)
{
}

FormPlan FormPlanner::plan(const ControlNode& root)
{
    if (root.type != "Form")
        throw RuntimeError::badDescription(root.name + " (line " + std::to_string(root.line) + "): the outermost control must be a Form, not a " + root.type);
    FormPlan plan;
    plan.name = root.name;
    // The form's name joins the same namespace as its controls, so no control may share it.
    claimName(root, "Form");
    SettingReader reader(root, root.name);
    plan.form.caption = QString::fromLatin1(reader.text("Caption"));
    // Only Sizable gives a resizable border; None and FixedSingle both set fixedBorder.
    plan.form.fixedBorder = reader.word("BorderStyle", "Sizable", { "None", "FixedSingle", "Sizable" }) != "Sizable";
    plan.form.controlBox = reader.flag("ControlBox", true);
    plan.form.minButton = reader.flag("MinButton", true);
    plan.form.maxButton = reader.flag("MaxButton", true);
    // The stored client place is kept for reference; the window is placed at first show.
    reader.integer("ClientLeft", 0, -maxTwips, maxTwips);
    reader.integer("ClientTop", 0, -maxTwips, maxTwips);
    int width = reader.pixels("ClientWidth", 4800, 15);
    int height = reader.pixels("ClientHeight", 3600, 15);
    plan.form.clientSizePx = QSize(width, height);
    // ScaleMode must be one of the three words, but the form keeps nothing from it.
    reader.word("ScaleMode", "Twip", { "Twip", "Pixel", "User" });
    plan.form.centreOnScreen = reader.word("StartUpPosition", "CenterScreen", { "Manual", "CenterScreen" }) == "CenterScreen";
    reader.finish();

    // Images placed directly on the form and those inside picture boxes land in the same
    // plan.images list; timers stay with their parent.
    for (const ControlNode& child : root.children) {
        if (child.type == "PictureBox")
            plan.pictureBoxes.push_back(pictureBox(child, plan.images));
        else if (child.type == "Timer")
            plan.formTimers.push_back(timer(child));
        else if (child.type == "Image")
            plan.images.push_back(image(child));
        else
            unknownControl(child, root);
    }
    return plan;
}

void FormPlanner::unknownControl(const ControlNode& child, const ControlNode& parent)
{
    throw RuntimeError::badDescription(child.name + " (line " + std::to_string(child.line) + "): unknown control type " + child.type + " inside " + parent.name);
}

void FormPlanner::claimName(const ControlNode& node, const std::string& kind)
{
    // A repeat is accepted only when both uses are Image, because the elements of one control
    // array share a name: two Images "Frame" with Index 0 and 1 pass, but a Timer named "Frame"
    // after them raises.
    auto [it, fresh] = m_names.emplace(node.name, kind);
    if (!fresh && (kind != "Image" || it->second != "Image"))
        throw RuntimeError::badDescription(node.name + " (line " + std::to_string(node.line) + "): the name is used twice");
}

// A control that holds no others.
void FormPlanner::claimLeaf(const ControlNode& node, const std::string& kind)
{
    claimName(node, kind);
    // A child of a leaf is reported as an unknown control inside it, whatever its type.
    if (!node.children.empty())
        unknownControl(node.children.front(), node);
}

PictureBoxPlan FormPlanner::pictureBox(const ControlNode& node, std::vector<ImagePlan>& images)
{
    claimName(node, "PictureBox");
    PictureBoxPlan plan;
    plan.name = node.name;
    SettingReader reader(node, node.name);
    int left = reader.pixels("Left", 0, -maxTwips);
    int top = reader.pixels("Top", 0, -maxTwips);
    int width = reader.pixels("Width", 1500, 15);
    int height = reader.pixels("Height", 1500, 15);
    plan.settings.geometryPx = QRect(left, top, width, height);
    // Any style but None gives a 2-pixel border on each side, which is taken off the drawing area
    // below.
    plan.settings.borderPx = reader.word("BorderStyle", "FixedSingle", { "None", "FixedSingle" }) == "None" ? 0 : 2;
    std::string scaleMode = reader.word("ScaleMode", "Twip", { "Twip", "Pixel", "User" });
    plan.settings.scaleLeft = reader.single("ScaleLeft", 0.0f);
    plan.settings.scaleTop = reader.single("ScaleTop", 0.0f);
    float areaWidth = static_cast<float>(width - 2 * plan.settings.borderPx);
    float areaHeight = static_cast<float>(height - 2 * plan.settings.borderPx);
    // An unset ScaleWidth defaults to the drawing area in the box's unit. A 100-pixel box with a
    // border has a 96-pixel area, so the default is 96 under Pixel and 96 × twipsPerPixel under
    // Twip or User.
    float defaultWidth = scaleMode == "Pixel" ? areaWidth : areaWidth * twipsPerPixel;
    float defaultHeight = scaleMode == "Pixel" ? areaHeight : areaHeight * twipsPerPixel;
    plan.settings.scaleWidth = reader.single("ScaleWidth", defaultWidth);
    plan.settings.scaleHeight = reader.single("ScaleHeight", defaultHeight);
    if (plan.settings.scaleWidth == 0.0f || plan.settings.scaleHeight == 0.0f)
        reader.fail("a scale of width or height 0");
    // PictureBox::toScale divides by the drawing area, so a border that uses up the whole box is
    // refused.
    if (areaWidth <= 0.0f || areaHeight <= 0.0f)
        reader.fail("the border leaves no drawing area");
    reader.finish();
    // Children are planned only after the box's own settings are finished, so a fault in the box
    // is reported before any fault in its children.
    for (const ControlNode& child : node.children) {
        if (child.type == "Timer")
            plan.timers.push_back(timer(child));
        else if (child.type == "Image")
            images.push_back(image(child));
        else
            unknownControl(child, node);
    }
    return plan;
}

TimerPlan FormPlanner::timer(const ControlNode& node)
{
    claimLeaf(node, "Timer");
    SettingReader reader(node, node.name);
    TimerPlan plan;
    plan.name = node.name;
    // The range stops at the int32 maximum, so the narrowing cast cannot overflow.
    plan.intervalMs = static_cast<std::int32_t>(reader.integer("Interval", 0, 0, std::numeric_limits<std::int32_t>::max()));
    plan.enabled = reader.flag("Enabled", true);
    // A timer is never drawn; its place has no effect.
    reader.integer("Left", 0, -maxTwips, maxTwips);
    reader.integer("Top", 0, -maxTwips, maxTwips);
    reader.finish();
    return plan;
}

ImagePlan FormPlanner::image(const ControlNode& node)
{
    claimLeaf(node, "Image");
    // The element's label needs its index, so the index is read first under the array's name;
    // faults up to here name only the array.
    SettingReader nameOnly(node, node.name);
    const Setting* indexSetting = nameOnly.take("Index");
    if (!indexSetting)
        nameOnly.fail("an image element without an Index");
    std::int64_t index = nameOnly.integer("Index", 0, 0, std::numeric_limits<std::int16_t>::max());
    ImagePlan plan;
    plan.arrayName = node.name;
    plan.label = node.name + "(" + std::to_string(index) + ")";
    // Keyed by array name and index: "Frame" index 0 twice raises, while index 0 in two
    // differently named arrays passes.
    if (!m_elements.insert({ node.name, index }).second)
        nameOnly.fail("the index " + std::to_string(index) + " is used twice");

    SettingReader reader(node, plan.label);
    // The first reader consumed Index; taking it again makes this reader count it as taken too.
    reader.take("Index");
    plan.image.index = static_cast<std::int16_t>(index);
    int left = reader.pixels("Left", 0, -maxTwips);
    int top = reader.pixels("Top", 0, -maxTwips);
    int width = reader.pixels("Width", 0);
    int height = reader.pixels("Height", 0);
    plan.image.geometryPx = QRect(left, top, width, height);
    plan.image.visible = reader.flag("Visible", true);
    const Setting* picture = reader.take("Picture");
    if (!picture)
        reader.fail("an image element without a Picture");
    if (picture->value.kind != SettingValue::Kind::PictureRecord)
        reader.fail(*picture, "a picture record (@offset) is needed, not " + picture->value.text);
    // The span points into m_records, so the records must outlive every use of plan.jpeg.
    plan.jpeg = pictureRecord(m_records, picture->value.integer, plan.label);
    reader.finish();

    QSize size;
    // Only the headers are read here. Their errors are raised again with the element's label in
    // front, like every other fault.
    try {
        size = Picture::jpegSize(plan.jpeg);
    } catch (const RuntimeError& error) {
        throw RuntimeError::badDescription(plan.label + ": Picture: " + error.what());
    }
    // The declared size must equal the element's pixel size exactly: a 64 x 48 JPEG in a 64 x 40
    // element raises.
    if (size != plan.image.geometryPx.size())
        throw RuntimeError::badDescription(plan.label + ": Picture: " + std::to_string(size.width()) + " x " + std::to_string(size.height())
            + " pixels, but the element measures " + std::to_string(width) + " x " + std::to_string(height));
    return plan;
}

} // namespace forms
