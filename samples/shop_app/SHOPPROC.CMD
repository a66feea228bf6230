$MENU
mainmenu
POPUP |The shop|
|Customers|
|Orders|
|Reports|
|Close the shop|
ENDC
$MENU
custpick
POPUP |Customers|
|New customers|
|Change customers|
|Customer list|
|Back|
ENDC
$MENU
yesno
POPUP |Another order?|
|Yes|
|No|
ENDC
$SCREEN
banner
          S M I T H ' S   H A R D W A R E
                  the shop system
$COMMAND
custmenu
*( New, changed and listed customers )
SET VAR more = 1
WHILE more = 1 THEN
  CHOOSE cpick FROM custpick IN shopproc.cmd
  IF cpick = 1 THEN
    ENTER custform
  ENDIF
  IF cpick = 2 THEN
    EDIT ALL FROM CUSTOMER SORTED BY NAME
  ENDIF
  IF cpick = 3 THEN
    RUN custlist IN shopproc.cmd
  ENDIF
  IF cpick = 4 THEN
    SET VAR more = 0
  ENDIF
ENDWHILE
RETURN
$COMMAND
custlist
OUTPUT custlist.lst
SELECT NAME CITY CREDIT FROM CUSTOMER SORTED BY NAME
OUTPUT SCREEN
TYPE custlist.lst
RETURN
