// The About box's texts: the caption for the connected model, and the
// maker's lines and web address, kept here and nowhere else.
#pragma once

#include <string>

namespace quintar {

// The maker's lines of the About box (settings of the installation).
inline constexpr const char *kMakerNotice = "Copyright (C) 2001-2007 Orlend Instruments Co., Ltd.";
inline constexpr const char *kMakerRights = "All rights reserved.";
inline constexpr const char *kAboutVersion = "Version 02.14.2007.";
inline constexpr const char *kMakerCompany = "Orlend Instruments Co., Ltd.";
inline constexpr const char *kMakerAddress1 = "4F, No. 18, Harbour Park Road";
inline constexpr const char *kMakerAddress2 = "Lakeside Industrial Estate";
inline constexpr const char *kMakerPhone = "Tel: +00-0-0000-0000   Fax: +00-0-0000-0001";
// The maker's web page: the About box's address line and the "&Orlend website" command.
inline constexpr const char *kMakerWebAddress = "https://www.orlend.example/";

// "Quintar", or the model name ("QM-A" ... "QM-H") of a known model code.
std::string AboutCaption(int modelCode);

} // namespace quintar
