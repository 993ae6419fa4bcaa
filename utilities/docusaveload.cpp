/*
 * Runs the exchange with the user around a document file, while a derived class writes and reads
 * the stream. A save settles the file name, then writes through QSaveFile; a load first deals with
 * unsaved changes, then picks, opens and tests a file before the reader gets it. Both turn the
 * filter picked in the dialog into an extension index, which tells writer and reader the format.
 * The flags steer this: an unsaved document makes a save ask for a name, a dirty one makes a load
 * ask about its changes.
 */
#include "utilities/docusaveload.h"

#include "utilities/dialogs.h"
#include "utilities/systemhelpers.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace NS_Utilities {

namespace {

// Documents keep the stream format they have always had.
constexpr QDataStream::Version DocumentStreamVersion = QDataStream::Qt_3_3;

// Looks the error text up in the QFile translation context; a text with no translation comes back
// unchanged.
QString translatedFileError(const QFileDevice& file)
{
    return QCoreApplication::translate("QFile", file.errorString().toUtf8().constData());
}

// Skipped empty parts move later fields forward: "a;;b;c;d" gives four fields, with d at index 3.
QStringList descriptorFields(const QVariant& descriptor)
{
    return descriptor.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace

TDocuSaveLoad::TDocuSaveLoad() = default;
// A copy takes flags, name, extension lists and counter as they stand, so two copies of an
// untitled document answer the same "Untitled N".
TDocuSaveLoad::TDocuSaveLoad(const TDocuSaveLoad& other) = default;
TDocuSaveLoad& TDocuSaveLoad::operator=(const TDocuSaveLoad& other) = default;
TDocuSaveLoad::~TDocuSaveLoad() = default;

bool TDocuSaveLoad::DSL_documentDirty() const
{
    return m_dirty;
}

bool TDocuSaveLoad::DSL_documentSaved() const
{
    return m_saved;
}

void TDocuSaveLoad::DSL_setDocumentDirty(bool dirty)
{
    m_dirty = dirty;
}

void TDocuSaveLoad::DSL_setDocumentSaved(bool saved)
{
    m_saved = saved;
}

// Accepts the file by default. An override may read from the stream freely, since DSL_load rewinds
// the file afterwards.
HRESULT TDocuSaveLoad::DSL_loadTest(QDataStream&, int)
{
    return S_OK;
}

QString TDocuSaveLoad::DSL_documentKind() const
{
    return QString();
}

// The order of registration is the index handed to DSL_write and DSL_read, so the document's own
// format must come first. Both lists grow together to keep their indices matched.
void TDocuSaveLoad::DSL_registerExtension(const QString& extension, const QString& filterText)
{
    m_extensions.append(extension);
    m_filterTexts.append(filterText);
}

void TDocuSaveLoad::DSL_replaceExtension(int index, const QString& extension)
{
    if (index >= 0 && index < m_extensions.size())
        m_extensions[index] = extension;
}

// The made-up name is stored at once, so repeated calls answer the same one and the counter moves
// only when a name is missing.
QString TDocuSaveLoad::DSL_documentName()
{
    if (m_name.isEmpty())
        m_name = QStringLiteral("Untitled %1").arg(m_untitledCounter++);
    return m_name;
}

void TDocuSaveLoad::DSL_setDocumentName(const QString& name)
{
    m_name = name;
}

QString TDocuSaveLoad::DSL_defaultExt() const
{
    return m_extensions.isEmpty() ? QString() : m_extensions.first();
}

// An entry carries its extension, as in "Rack( *.rak)" for ".rak"; DSL_appendExt later finds the
// format by searching the picked entry for it.
QString TDocuSaveLoad::DSL_prompt() const
{
    QStringList entries;
    for (int i = 0; i < m_extensions.size(); ++i)
        entries.append(m_filterTexts.value(i) + QStringLiteral("( *") + m_extensions.at(i) + QLatin1Char(')'));
    return entries.join(QStringLiteral(";;"));
}

// Replaces the suffix by the extension of the picked filter and answers its index. With ".rak" and
// ".txt" registered and the second filter picked, "/a.b/song.rak" becomes "/a.b/song.txt" and the
// answer is 1. A null filter, or one without a registered extension, gives the first extension and
// 0.
int TDocuSaveLoad::DSL_appendExt(QString& fileName, const QString& selectedFilter) const
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: in "/a.b/song" the dot is at 2 and the
    // slash at 4, so nothing is cut.
    if (dot > fileName.lastIndexOf(QLatin1Char('/')))
        fileName.truncate(dot);
    if (!selectedFilter.isNull()) {
        for (int i = 0; i < m_extensions.size(); ++i) {
            if (selectedFilter.contains(m_extensions.at(i), Qt::CaseInsensitive)) {
                fileName += m_extensions.at(i);
                return i;
            }
        }
    }
    fileName += DSL_defaultExt();
    return 0;
}

// The window title wins over the fallback when there is a widget: "Rack" with the kind "Song"
// gives "Rack - Song". If either part is empty, the other stands alone.
QString TDocuSaveLoad::DSL_dialogCaption(const QString& kind, QWidget* widget, const QString& fallback) const
{
    const QString base = widget ? widget->window()->windowTitle() : fallback;
    if (base.isEmpty())
        return kind;
    return kind.isEmpty() ? base : base + QStringLiteral(" - %1").arg(kind);
}

// The dynamic_cast crosses over to a widget base of the derived object, since this class has none
// itself. Without one the result is null.
QWidget* TDocuSaveLoad::dialogParent(QWidget* widget)
{
    return widget ? widget : dynamic_cast<QWidget*>(this);
}

QString TDocuSaveLoad::errorCaption(QWidget* parent)
{
    return DSL_dialogCaption(DSL_documentKind(), parent, DSL_applicationCaption());
}

bool TDocuSaveLoad::DSL_confirmOverwrite(const QString& kind, const QString& fileName, QWidget* widget) const
{
    if (!QFileInfo::exists(fileName))
        return true;
    // The answer is compared as an index into the button list; anything but 0, Yes, counts as a
    // refusal.
    const int answer = showMessageBoxWithButtons(DialogKind::Question, widget,
        DSL_dialogCaption(kind, widget, QStringLiteral("Overwrite File?")),
        QStringLiteral("A file called %1 already exists. Do you want to overwrite it?").arg(fileName),
        {QStringLiteral("&Yes"), QStringLiteral("&No")}, 0, 1);
    // The old file stays until the new one is complete; the save replaces it then.
    return answer == 0;
}

// S_OK means the document may be replaced. Yes hands over to DSL_save, so a cancelled or failed
// save stops the caller too.
HRESULT TDocuSaveLoad::DSL_discardCurrentDocument(QWidget* widget, int)
{
    if (!cancelPopupWidgets())
        return E_ABORT;
    if (!DSL_documentDirty())
        return S_OK;
    QWidget* parent = dialogParent(widget);
    const QMessageBox::StandardButton answer = showMessageBox(DialogKind::Question, parent,
        DSL_dialogCaption(DSL_documentKind(), parent, QStringLiteral("Save Changes...")),
        QStringLiteral("Save changes to ") + DSL_documentName() + QLatin1Char('?'),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return DSL_save(widget, 0);
    // No clears only the flags, not the content, which is why DSL_load remembers the old dirty
    // flag and puts it back when it gives up before reading.
    if (answer == QMessageBox::No) {
        m_saved = false;
        m_dirty = false;
        return S_OK;
    }
    return E_ABORT;
}

HRESULT TDocuSaveLoad::DSL_save(QWidget* widget, int)
{
    QWidget* parent = dialogParent(widget);
    QString fileName = DSL_documentName();
    QString selectedFilter;
    if (!DSL_documentSaved()) {
        // The dialog must not ask about overwriting, because the name is final only after
        // DSL_appendExt; the question is asked for that name instead.
        QString chosen = getSaveFileName(parent, QStringLiteral("Choose a filename to save under"), fileName,
            DSL_prompt(), &selectedFilter, QFileDialog::DontConfirmOverwrite);
        if (chosen.isEmpty())
            return E_ABORT;
        DSL_appendExt(chosen, selectedFilter);
        if (!DSL_confirmOverwrite(DSL_documentKind(), chosen, parent)) {
            showMessageBox(DialogKind::Critical, parent, errorCaption(parent),
                QStringLiteral("Document \"%1\" not saved.").arg(chosen));
            return E_FAIL;
        }
        fileName = chosen;
    }
    // A chosen name already has its extension, so this just yields the index; for a saved document
    // the null filter gives the default extension and 0.
    const int extension = DSL_appendExt(fileName, selectedFilter);
    const HRESULT result = writeFile(parent, fileName, extension);
    if (result != S_OK) {
        m_saved = false;
        m_dirty = true;
    } else if (extension == 0) {
        // Writing another format leaves the document's name and flags alone; only its own format
        // makes the file the document's file.
        DSL_documentFileChanged(fileName);
    }
    return result;
}

// Written beside the old file and put in its place only when complete, so a failing
// write never destroys what was there.
HRESULT TDocuSaveLoad::writeFile(QWidget* parent, const QString& fileName, int extension)
{
    QSaveFile file(fileName);
    // Unbuffered, so that a short write (a full disk) shows in the stream's status;
    // buffered, the commit would put a truncated file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        showMessageBox(DialogKind::Critical, parent, errorCaption(parent),
            QStringLiteral("Could not open '%1' for writing: %2").arg(fileName, translatedFileError(file)));
        return E_FAIL;
    }
    QDataStream stream(&file);
    stream.setVersion(DocumentStreamVersion);
    const HRESULT result = DSL_write(stream, extension);
    // The writer's own result is passed on without an error box.
    if (result != S_OK) {
        file.cancelWriting();
        return result;
    }
    // The status is tested first, so that commit, which replaces the old file, is not reached
    // after a failed write.
    if (stream.status() != QDataStream::Ok || !file.commit()) {
        file.cancelWriting();
        showMessageBox(DialogKind::Critical, parent, errorCaption(parent),
            QStringLiteral("Could not open '%1' for writing: %2").arg(fileName, translatedFileError(file)));
        return E_FAIL;
    }
    return S_OK;
}

// Clearing the saved flag is what makes DSL_save show the file dialog.
HRESULT TDocuSaveLoad::DSL_saveAs(QWidget* widget, int n)
{
    m_saved = false;
    return DSL_save(widget, n);
}

HRESULT TDocuSaveLoad::DSL_okToLoad(QWidget* widget, int, QFile& file)
{
    if (file.open(QIODevice::ReadOnly))
        return S_OK;
    QWidget* parent = dialogParent(widget);
    showMessageBox(DialogKind::Critical, parent, errorCaption(parent),
        QStringLiteral("Could not open '%1' for reading: %2").arg(file.fileName(), translatedFileError(file)));
    return E_FAIL;
}

HRESULT TDocuSaveLoad::DSL_load(QWidget* widget, int n)
{
    const bool wasDirty = DSL_documentDirty();
    const HRESULT discarded = DSL_discardCurrentDocument(widget, n);
    if (discarded != S_OK)
        return discarded;
    QWidget* parent = dialogParent(widget);
    QString selectedFilter;
    QString fileName = getOpenFileName(parent, QStringLiteral("Choose a document to load"), QString(), DSL_prompt(),
        &selectedFilter);
    if (fileName.isEmpty()) {
        // Changes the user chose not to save stay marked while nothing replaces them.
        m_dirty = wasDirty && !DSL_documentSaved();
        return E_ABORT;
    }
    const int extension = DSL_appendExt(fileName, selectedFilter);
    QFile file(fileName);
    const HRESULT opened = DSL_okToLoad(widget, n, file);
    // Only negative results stop the load, so an override may answer a positive success code.
    if (opened < 0) {
        m_dirty = wasDirty;
        return opened;
    }
    QDataStream test(&file);
    test.setVersion(DocumentStreamVersion);
    const HRESULT accepted = DSL_loadTest(test, extension);
    // The test may have moved the file position, and the reader must start at the first byte.
    file.seek(0);
    if (accepted != S_OK) {
        showMessageBox(DialogKind::Critical, parent, errorCaption(parent), QStringLiteral("Different Kinds of Data!"));
        m_dirty = wasDirty;
        return E_FAIL;
    }
    DSL_aboutToLoad(extension);
    // Lets pending events such as repaints run before the read, while clicks and keys wait and
    // cannot start another operation.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QDataStream stream(&file);
    stream.setVersion(DocumentStreamVersion);
    const HRESULT result = DSL_read(stream, extension);
    file.close();
    if (result != S_OK) {
        // A failed reader may have changed part of the document, so it no longer counts as
        // matching a file.
        m_saved = false;
        m_dirty = true;
    } else if (extension == 0) {
        DSL_documentFileChanged(fileName);
    }
    return result;
}

bool TDocuSaveLoad::DSL_checkFileFormat(const QString& kind, const QVariant& descriptor)
{
    const QStringList fields = descriptorFields(descriptor);
    return fields.size() >= 4 && fields.at(3) == kind;
}

// Compares whole parts: version 1.5 passes against a stored "1.7", as both floor to 1, but not
// against "2.0". Fewer than four fields or an unreadable number fail as well.
bool TDocuSaveLoad::DSL_checkFileFormat(const float& version, const QVariant& descriptor)
{
    const QStringList fields = descriptorFields(descriptor);
    if (fields.size() < 4)
        return false;
    bool readable = false;
    const double stored = fields.at(1).toDouble(&readable);
    if (!readable)
        return false;
    const double whole = std::floor(stored);
    return std::floor(double(version)) == whole && double(version) >= whole;
}

} // namespace NS_Utilities
