/*
 * Builds the editor's document model over its fonts and codec, then has it reopen kept text. The
 * codec holds on to the fonts, so the fonts are made first.
 */
#include "Model/Areas/TextEditServices.h"

#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/SystemState/WindowTable.h"
#include "Model/TextEdit/RtfCodec.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Platform/AppPaths.h"
#include "Platform/Fonts/SystemFontCatalog.h"

TextEditServices::TextEditServices(const Setup &setup)
    : m_fonts(std::make_unique<SystemFontCatalog>())
    , m_codec(std::make_unique<RtfCodec>(*m_fonts))
{
    // The callbacks capture these references, not the setup, which may be a temporary that ends
    // with the constructor call.
    FolderPickerCenter &picker = setup.picker;
    WindowTable &windows = setup.windows;
    m_textEdit = std::make_unique<TextEditModel>(TextEditModel::Services{
        setup.disk, *m_codec, *m_fonts, setup.confirm, setup.defaults, setup.clock,
        [&picker](FolderPickerRequest request) { picker.present(std::move(request)); }, AppPaths::documents(),
        [&windows] { windows.close(WindowKey::app(AppID::textEdit)); },
        AppPaths::supportDir() + QStringLiteral("/Text Editor Recovery")});
    m_textEdit->reopenKept();
}

TextEditServices::~TextEditServices() = default;
