// The forms layer's own test window: a form built from a description, with a
// picture box of an odd size and a user scale, a fast timer and one image
// element. Every event prints one line to stdout, flushed at once, so that a
// test can read what the handlers were given while the program still runs:
//
//   activate
//   timer
//   keypress CODE
//   mousemove BUTTON SHIFT X Y
//   click
//   dblclick
//
// Nothing ends it but a signal: Esc is a key like any other here.

#include "Description.h"
#include "FormBuilder.h"
#include "JpegWriter.h"
#include "Runtime.h"
#include "RuntimeError.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The picture: two colours side by side, so that a test sees both where it is
// drawn and which way round.
constexpr int pictureWidth = 61;
constexpr int pictureHeight = 41;

QImage fixturePicture()
{
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 30, pictureHeight, QColor(230, 120, 30));
    painter.fillRect(30, 0, pictureWidth - 30, pictureHeight, QColor(30, 140, 160));
    return image;
}

// 301 x 203 pixels, the box filling the client area; its scale makes
// X = 2 * px - 100 and Y = 10 * py.
std::string descriptionText(std::int64_t pictureOffset)
{
    return R"(' The forms layer's test window.
Begin Form FormsFixture
   Caption         =   "  Forms fixture  ""keys, mouse, timer""  "
   BorderStyle     =   FixedSingle
   ControlBox      =   False
   MaxButton       =   False
   MinButton       =   False
   ClientWidth     =   4515
   ClientHeight    =   3045
   ScaleMode       =   Pixel
   StartUpPosition =   CenterScreen
   Begin PictureBox Picture1
      BorderStyle     =   None
      Left            =   0
      Top             =   0
      Width           =   4515
      Height          =   3045
      ScaleMode       =   User
      ScaleLeft       =   -100
      ScaleTop        =   0
      ScaleWidth      =   602
      ScaleHeight     =   2030
      Begin Timer Timer1
         Interval        =   50
      End
   End
   Begin Image Image1
      Index           =   1
      Width           =   915
      Height          =   615
      Visible         =   False
      Picture         =   @)" + std::to_string(pictureOffset) + R"(
   End
End
)";
}

void report(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string number(float value)
{
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    return text;
}

void bindHandlers(const forms::BuiltForm& built)
{
    forms::PictureBox& box = built.pictureBox("Picture1");
    const forms::ControlArray& images = built.imageArray("Image1");
    built.form().onActivate = [&box, &images] {
        report("activate");
        box.setPicture(images(1).picture);
    };
    built.timer("Timer1").onTimer = [] { report("timer"); };
    box.onKeyPress = [](std::int16_t& keyAscii) { report("keypress " + std::to_string(keyAscii)); };
    box.onMouseMove = [](std::int16_t button, std::int16_t shift, float x, float y) {
        report("mousemove " + std::to_string(button) + " " + std::to_string(shift) + " " + number(x) + " " + number(y));
    };
    box.onClick = [] { report("click"); };
    box.onDblClick = [] { report("dblclick"); };
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    forms::Runtime::instance().setProgramName("tv_forms_fixture");
    std::optional<forms::BuiltForm> built;
    forms::Runtime::instance().dispatch([&] {
        const JpegWriter::Result jpeg = JpegWriter::encode(fixturePicture());
        if (!jpeg.error.empty())
            throw forms::RuntimeError::invalidPicture(jpeg.error);
        std::vector<std::uint8_t> records;
        const std::int64_t offset = forms::appendPictureRecord(records, jpeg.bytes);
        built.emplace(forms::buildForm(descriptionText(offset), records));
        bindHandlers(*built);
        built->form().showFirst();
    });
    return QApplication::exec();
}
