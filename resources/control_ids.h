/* The dialog's identifiers and texts: the control IDs, the caption, the buttons' and
   labels' texts and the sample credentials the Password and PassCode boxes start
   with. Plain definitions with no include, so that the core and tessarine-cli can
   name the boxes without any platform header; the styles, rectangles and font are in
   dialog_template.h, for the front ends and the resource compiler. */
#ifndef TESSARINE_RESOURCES_CONTROL_IDS_H
#define TESSARINE_RESOURCES_CONTROL_IDS_H

#define ID_MAIN_DIALOG 1001
#define ID_APP_ICON 8001

#define ID_ENCRYPT_BUTTON 4001
#define ID_PLAIN_TEXT 4002
#define ID_DECRYPT_BUTTON 4003
#define ID_ENCRYPTED_TEXT 4004
#define ID_PASSWORD_LABEL 4005
#define ID_PASSWORD 4006
#define ID_PASSCODE 4007
#define ID_PASSCODE_LABEL 4008

#define TESSARINE_CAPTION "Tessarine 00"

/* Settings of the template: the sample credentials the window starts with. Texts
   sealed with them protect nothing; they let both commands work at once. */
#define TESSARINE_SAMPLE_PASSWORD "%^& (tEa7, k1Ng) &^%"
#define TESSARINE_SAMPLE_PASSCODE "HJKM"

#define TESSARINE_ENCRYPT_BUTTON_TEXT "Encrypt"
#define TESSARINE_DECRYPT_BUTTON_TEXT "Decrypt"
#define TESSARINE_PASSWORD_LABEL_TEXT "Password:"
#define TESSARINE_PASSCODE_LABEL_TEXT "PassCode:"

#endif
