/*
 * Builds the file-related objects in order of dependency and hands each the earlier ones it works
 * with. Tags come before the file operations, those and the view state before the model, and the
 * model and desktop before the Edit commands. The members are declared in the same order, so each
 * user is destroyed before what it was given.
 */
#include "Model/Areas/FilesServices.h"

#include "Model/Desktop/DesktopFolder.h"
#include "Model/Edit/EditCommands.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/SystemState/Preferences.h"
#include "Model/Tags/TagStore.h"

FilesServices::FilesServices(const Setup &setup)
{
    const Preferences &preferences = setup.preferences;
    // The formats are fetched through a function, so the picker gets those in force when it asks.
    m_folderPicker = std::make_unique<FolderPickerCenter>(setup.windows, setup.confirm, setup.defaults, setup.disk,
                                                          [&preferences] { return preferences.formats(); });
    m_tags = std::make_unique<TagStore>(setup.defaults);
    m_fileOperations = std::make_unique<FileOperations>(FileOperations::Services{*m_tags, setup.confirm, *setup.disk, setup.pasteboard});
    m_filesView = std::make_unique<FilesViewState>(setup.defaults);
    m_files = std::make_unique<FilesModel>(FilesModel::Lister{},
                                           FilesModel::Services{setup.clock, *m_fileOperations, *m_filesView});
    m_desktop = std::make_unique<DesktopFolder>(*m_files, setup.defaults, setup.clock);
    m_edit = std::make_unique<EditCommands>(setup.windows, *m_files, *m_desktop);
}

FilesServices::~FilesServices() = default;
