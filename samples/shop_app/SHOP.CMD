*( SHOP.CMD - the shop's main menu.
   Start it with RUN SHOP.CMD. Every choice of the menu runs a command
   file or a procedure of SHOPPROC.CMD. )
SET MESSAGES OFF
SET ERROR MESSAGES OFF
OPEN SHOP
SET VAR done = 0
WHILE done = 0 THEN
  NEWPAGE
  DISPLAY banner IN shopproc.cmd AT 1 1
  CHOOSE pick FROM mainmenu IN shopproc.cmd AT 5 20
  IF pick = 1 THEN
    RUN custmenu IN shopproc.cmd
  ENDIF
  IF pick = 2 THEN
    RUN orders.app
  ENDIF
  IF pick = 3 THEN
    RUN reports.cmd
  ENDIF
  IF pick = 4 THEN
    SET VAR done = 1
  ENDIF
ENDWHILE
QUIT TO closing.cmd
