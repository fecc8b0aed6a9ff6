/*
 * Runs the external formpack program, named by TV_FORMPACK, on a template in a fresh temporary
 * directory and checks what it writes. The fixture writes JPEG picture files and a template whose
 * Image elements name those files. It then starts the program with the template, the directory and
 * the two output paths, and collects the exit code and standard error. The first test reads the
 * written description back with readDescription and pictureRecord, then builds it. The second
 * checks that a missing or non-JPEG picture file fails the run and leaves neither output file
 * behind.
 */
#include "Description.h"
#include "FormBuilder.h"
#include "TestDescription.h"
#include "TestPictures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace forms {
namespace {

    // exitCode stays -1 unless the process exits normally, which also covers a crash or timeout.
    struct PackRun {
        int exitCode = -1;
        std::string errors;
    };

    // Packs a template, as the build does, in a directory of its own.
    class FormpackTest : public testing::Test {
    protected:
        // Every test needs the temporary directory to exist.
        void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

        QString path(const QString& name) const { return m_dir.filePath(name); }

        // Creates or truncates the file; a failed open ends only this helper, through the ASSERT.
        void write(const QString& name, std::span<const std::uint8_t> bytes)
        {
            QFile file(path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        }

        // Each element's text points at image1-<index>.jpg, the names the tests write their
        // pictures under; the whole window text becomes window.frm.in.
        void writeTemplate(const std::vector<test::ImageElement>& elements)
        {
            std::string images;
            for (const test::ImageElement& element : elements)
                images += test::imageText(element, "file \"image1-" + std::to_string(element.index) + ".jpg\"");
            std::string text = test::windowText(images);
            write("window.frm.in", { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() });
        }

        // A missing file reads back as an empty vector, just as an empty file would.
        std::vector<std::uint8_t> read(const QString& name) const
        {
            QFile file(path(name));
            if (!file.open(QIODevice::ReadOnly))
                return {};
            QByteArray bytes = file.readAll();
            return { bytes.begin(), bytes.end() };
        }

        // Waits at most 30 seconds; on a timeout the exit code is -1 and the message carries the
        // process error.
        PackRun formpack()
        {
            QProcess process;
            // Arguments in order: template, directory holding the pictures, description to write,
            // picture records to write.
            process.start(QStringLiteral(TV_FORMPACK), { path("window.frm.in"), m_dir.path(), path("window.frm"), path("window.frx") });
            if (!process.waitForFinished(30000))
                return { -1, "formpack did not finish: " + process.errorString().toStdString() };
            // An abnormal exit also gives -1, so any nonzero check covers crashes too.
            return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardError().toStdString() };
        }

        QTemporaryDir m_dir;
    };

    // Listed with index 2 first, so the template order differs from the index order.
    const std::vector<test::ImageElement> elements = {
        { 2, QRect(0, 0, 7, 5), Qt::green, {} },
        { 1, QRect(0, 0, 7, 5), Qt::red, {} },
    };

    TEST_F(FormpackTest, PackedDescriptionReadsBackWithThePictureFilesUnchanged)
    {
        std::map<int, std::vector<std::uint8_t>> files;
        for (const test::ImageElement& element : elements) {
            // Each file is a solid-colour JPEG of the element's size, kept so its bytes can be
            // compared with the packed record.
            files[element.index] = test::jpegOf(test::solidImage(element.placePx.size(), element.colour));
            write(QString("image1-%1.jpg").arg(element.index), files[element.index]);
        }
        writeTemplate(elements);

        PackRun run = formpack();
        ASSERT_EQ(run.exitCode, 0) << run.errors;

        std::vector<std::uint8_t> textBytes = read("window.frm");
        const std::string text(textBytes.begin(), textBytes.end());
        const std::vector<std::uint8_t> records = read("window.frx");

        ControlNode root = readDescription(text);
        int images = 0;
        // Only Image children are checked; other controls in the window are skipped.
        for (const ControlNode& child : root.children) {
            if (child.type != "Image")
                continue;
            ++images;
            const Setting* index = child.find("Index");
            const Setting* picture = child.find("Picture");
            ASSERT_TRUE(index && picture);
            SCOPED_TRACE("Image1(" + std::to_string(index->value.integer) + ")");
            ASSERT_EQ(picture->value.kind, SettingValue::Kind::PictureRecord);
            // The picture setting holds an offset into the records, and the record there must
            // equal the source file byte for byte.
            EXPECT_TRUE(std::ranges::equal(pictureRecord(records, picture->value.integer, child.name), files.at(static_cast<int>(index->value.integer))))
                << "the record does not hold the file's bytes";
        }
        // Both elements must have been found.
        EXPECT_EQ(images, 2);

        // The packed output must also build, with each index showing its own colour.
        BuiltForm built = buildForm(text, records);
        EXPECT_TRUE(test::isAbout(built.imageArray("Image1")(1).picture->image(), Qt::red));
        EXPECT_TRUE(test::isAbout(built.imageArray("Image1")(2).picture->image(), Qt::green));
    }

    TEST_F(FormpackTest, ABadPictureFileStopsThePackingWithAMessage)
    {
        struct Case {
            const char* what;
            std::vector<std::uint8_t> secondFile; // empty: no file at all
        };
        const std::vector<Case> cases = {
            { "missing picture file", {} },
            { "picture file that is not a JPEG", { 'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0 } },
        };
        // Each case starts from an empty directory. removeRecursively deletes the directory
        // itself, so it is created again.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            QDir(m_dir.path()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(m_dir.path()));
            // The first picture is always good, so any failure comes from the second file.
            write("image1-1.jpg", test::jpegOf(test::solidImage(QSize(7, 5), Qt::red)));
            // An empty secondFile means no file is written, giving the missing-file case.
            if (!c.secondFile.empty())
                write("image1-2.jpg", c.secondFile);
            writeTemplate(elements);

            PackRun run = formpack();
            EXPECT_NE(run.exitCode, 0);
            // The error output must name the bad file.
            EXPECT_NE(run.errors.find("image1-2.jpg"), std::string::npos) << "the message does not name the file: " << run.errors;
            EXPECT_FALSE(QFile::exists(path("window.frm"))) << "a description was written all the same";
            EXPECT_FALSE(QFile::exists(path("window.frx"))) << "picture records were written all the same";
        }
    }

} // namespace
} // namespace forms
