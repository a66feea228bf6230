$MENU
mainmenu
POPUP |Main|
|Work|
ENDC
$SCREEN
banner
   THE CLEAN APPLICATION
$COMMAND
work
OUTPUT custlist.lst
PRINT custlist
OUTPUT SCREEN
TYPE custlist.lst
SELECT NAME FROM custview
BROWSE ALL FROM orders
RETURN
