*( ORDERS.CMD - taking orders. The menus still call it ORDERS.APP,
   its name on the old machine; TAVO.CFG maps APP to CMD. )
SET VAR going = 1
WHILE going = 1 THEN
  ENTER ordform FOR 1 ROWS
  CHOOSE again FROM yesno IN shopproc.cmd
  IF again = 2 THEN
    SET VAR going = 0
  ENDIF
ENDWHILE
EDIT ALL FROM BIGORDER
RUN invoice.cmd
RETURN
