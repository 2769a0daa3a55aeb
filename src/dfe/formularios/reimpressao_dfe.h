#pragma once
// The reprint of an issued electronic document: the operator chooses the complete receipt, the
// summary (ecological) one or a PDF on screen, and the receipt is produced again that way. The
// choice's rules live here without a screen; TfrmDFE_DefinicaoModeloImpressao shows them.
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>

class DefinicaoModeloImpressao {
public:
    struct Opcao {
        QString numero, descricao;
    };
    static const QList<Opcao>& Opcoes();

    // `nfe`: an NF-e starts on the summary; `preselecionado` (1 to 3, 0 none) then selects its row;
    // `contingencia`: a document issued off-line asks which copy before it closes.
    DefinicaoModeloImpressao(bool nfe, int preselecionado, bool contingencia = false);

    QString Titulo;
    QImage QRCode;
    int Selecionada = 0;  // row of Opcoes()
    int Resultado = 0;    // 0 open, 1 to 3 chosen, -1 cancelled
    bool Contingencia = false;
    bool PainelVia = false;  // the copy panel is shown
    int ViaSelecionada = 1;  // 1 the establishment's copy, 2 the consumer's
    int ValorRetorno = 0;    // the copy chosen: 0 none, 1 establishment, 2 consumer

    bool encerrado() const { return Resultado != 0; }
    void Selecione(int linha);
    // Enter on the list: the selected row's number, or the copy panel for a contingency document.
    void bListaSelecaoEnter();
    // Ok on the copy panel (Enter on a copy, F4 while it is shown): the copy, then the row's number.
    void btnOkClick();
    // A typed character selects the next row whose number starts with it, and closes the chooser
    // at once when the selected row's number is that character.
    void bListaSelecaoKeyPress(QChar tecla);
    // Esc closes the copy panel when it is shown, else cancels.
    void Escape();
};

// The chooser for the document `id` of DFE_MAIN; with `imprimir` the receipt is produced as
// chosen. The option chosen (1 to 3); 0 when cancelled, when the row cannot be read or when a
// chooser is already open.
int ExibaReimpressaoDFe(int32_t id, int preselecionado, bool imprimir);

// The QR code of the document `id` as its receipt carries it: an NFC-e's (from the authorised XML,
// or the request's when issued off-line) or a SAT CF-e's; a null image for other kinds, a missing
// row or an XML without one.
QImage DFe_CarregueQRCode(int32_t id);
