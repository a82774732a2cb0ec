#pragma once

class QWidget;

// The kept instances of the member screens, for the screens that open each
// other and for tests.
namespace members {

class TF_Hyklx;
class TF_Hygl;
class TF_Hygl_Add;
class TF_Hygl_Modi;
class TF_Hygl_Hk;
class TF_Hygl_Jf;
class TF_Hyqj;
class TF_Hyqj_Add;
class TF_Hyqj_Xj;

TF_Hyklx *cardTypeScreen(QWidget *parent);
TF_Hygl *memberListScreen(QWidget *parent);
TF_Hygl_Add *memberAddScreen(QWidget *parent);
TF_Hygl_Modi *memberModifyScreen(QWidget *parent);
TF_Hygl_Hk *cardChangeScreen(QWidget *parent);
TF_Hygl_Jf *paymentScreen(QWidget *parent);
TF_Hyqj *leaveListScreen(QWidget *parent);
TF_Hyqj_Add *leaveAddScreen(QWidget *parent);
TF_Hyqj_Xj *leaveEndScreen(QWidget *parent);

}  // namespace members
