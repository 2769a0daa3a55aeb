#pragma once
// The document lines of the shift export file: one 01 line per fiscal document of the shift with
// its payments, card data and electronic document, followed by one 02 line per item; and the
// documents of a shift kept in the record files.
#include "data/records/layouts_cupom.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class QIODevice;

// An electronic document's queue data for the document line and the XML file.
struct DadosDFeExportacao {
    QString chaveAcesso, indexField, protocolo, tipoEmissao;
    QString numeroNF;  // the queue row's number, written for a queue's document
    QByteArray xmlPedido, xmlRetorno;
};

// A document with its items, as the shift's record files or the server database give them.
struct DocumentoExportacao {
    RegCupom cabecalho;
    QList<RegCupomProduto> itens;
    bool temDFe = false;
    DadosDFeExportacao dfe;
};

// The master data one run's documents look up, each key read once: the same few sellers and
// payment forms come back on every document.
class CadastrosExportacao {
public:
    // The seller's back-office code; 0 when there is none.
    int32_t codigoVendedor(int32_t indice);
    // The payment form's back-office code (0 when there is none) and its description (empty then).
    int32_t codigoForma(int32_t indice);
    QString descricaoForma(int32_t indice);

private:
    struct Forma {
        int32_t codigo = 0;
        QString descricao;
    };
    const Forma& forma(int32_t indice);
    QHash<int32_t, int32_t> vendedores_;
    QHash<int32_t, Forma> formas_;
};

struct ContextoDocumentosExportacao {
    QString dataFechamento;  // the shift's, for a deposit date that is not a date
    QStringList chavesCartao, dadosCartao;  // each text used once, by the first document naming its key
    QIODevice* xml = nullptr;  // the XML file of the export, open for writing
    CadastrosExportacao cadastros;

    // The card text of a document's payment slot, taken from the lists; empty when none is left.
    QString tomeDadosCartao(const QString& chave);

private:
    QHash<QString, QList<qsizetype>> posicoesCartao_;  // where each key stands, still unused
    bool cartoesIndexados_ = false;
};

// "C" from the time-out queue or "Q" from the number-gap resolution; empty for a shift's own
// document, whose status comes from the document itself.
void AdicioneDocumentoExportacao(const DocumentoExportacao& documento, const QString& tipoFila,
                                 ContextoDocumentosExportacao& contexto, QStringList& linhas);

// The documents of a shift kept in the record files: those named by the shift's entries (sales
// and cancelled sales) and those dated from the opening day to ten days after the closing day in
// CUPOM.IDX, once each, in the text order of their keys, with their items. False when a file is
// there and could not be opened or read whole, or when the documents' files are missing where the
// entries name documents: a failed read is never a shift without documents.
bool DocumentosTurnoArquivo(int32_t turno, const QStringList& chavesLancamentos, int32_t diaAbertura,
                            int32_t diaFechamento, QList<DocumentoExportacao>& documentos);

// The electronic document of a shift's own document from DFE_MAIN (the cancelling document of a
// cancelled SAT one); false when it has none.
bool LeiaDFeDocumento(const RegCupom& cupom, DadosDFeExportacao& dfe);
