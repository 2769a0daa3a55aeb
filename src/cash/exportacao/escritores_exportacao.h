#pragma once
// What the areas above the cash area put into the shift export file. Each registers, at start,
// the writer of its section; the export run asks each registered writer in the file's order of
// sections and appends what it hands back. A section without a writer, or whose writer answers
// false, is left out of the file. The cash area never reaches those areas otherwise.
#include "common/valor.h"
#include "data/records/layouts_cupom.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The shift being exported.
struct ContextoExportacao {
    int32_t turno = 0;
    int32_t diaAbertura = 0;   // program day numbers
    int32_t diaFechamento = 0;  // the opening day while the shift has no closing date
    // Keys the shift's cash entries name (or, for an older shift without entries, the files):
    // freight-voucher exchanges, purchase vouchers issued and received, each once.
    QStringList valesFrete, contraValesEmitidos, contraValesRecebidos;
};

// The sections others write, named after what they hold.
enum class SecaoExportacao {
    ManutencoesBombas,       // B1, B2, B3
    ValesFrete,              // 13, one exchange per key of the context
    ContraValesEmitidos,     // 15, likewise
    ContraValesRecebidos,    // 16, likewise
    Afericoes,               // 19
    ReducoesZ,               // 27
    Trocos,                  // 35
    HistoricoConfiguracoes,  // 37
    SaquesFrota,             // 38
    ControleEncerrantes,     // 42
    ItensCancelados,         // 44
    TransacoesFidelidade,    // 45
    FichasFechadas,          // 49, electronic-document modes
    Descargas,               // 50, with the tank gauge on
    ContingenciaPendente,    // 51, electronic-document modes
    TrocasValores,           // 55, with the value exchange on
    QuebrasSequencia,        // 56
    Ponto,                   // 88, 89
};

struct EscritorExportacao {
    // Fills the list (handed over empty); false leaves the section out.
    std::function<bool(const ContextoExportacao& contexto, QStringList& linhas)> liste;
    // Called once the file that holds the lines is on disk, for a writer that marks what it
    // exported (so that nothing is marked as sent by a file never written).
    std::function<void()> confirme;
};

void RegistreEscritorExportacao(SecaoExportacao secao, EscritorExportacao escritor);
// Every registration withdrawn (tests).
void LimpeEscritoresExportacao();
// The writer of a section; empty when none is registered.
const EscritorExportacao& EscritorDaSecao(SecaoExportacao secao);

// An electronic document's queue data for the document line and the XML file.
struct DadosDFeExportacao {
    QString chaveAcesso, indexField, protocolo, tipoEmissao;
    QString numeroNF;  // the queue row's number, written for a queue's document
    QByteArray xmlPedido, xmlRetorno;
};

// A document with its items, as the documents' readers above the cash area give them.
struct DocumentoExportacao {
    RegCupom cabecalho;
    QList<RegCupomProduto> itens;
    bool temDFe = false;
    DadosDFeExportacao dfe;
};

// The readers of documents the cash area cannot read itself: the documents of a shift kept in
// the database, the documents settled by the electronic-document queue (status "C" from the
// time-out queue, "Q" from the number-gap resolution) and the card data of a shift's payments.
struct LeitoresExportacao {
    // False when the query failed (the export then fails); the documents in key order.
    std::function<bool(int32_t turno, QList<DocumentoExportacao>& documentos)> DocumentosTurnoBD;
    // Documents of the two queues with the type to write ("C" or "Q").
    std::function<void(QList<DocumentoExportacao>& documentos, QStringList& tipos)> DocumentosFilaDFe;
    // "þ<document key>þþ<payment slot>þ" keys and their card texts.
    std::function<void(int32_t turno, QStringList& chaves, QStringList& dados)> DadosCartao;
    // The purchase vouchers of an older shift whose entries are missing: keys of those issued,
    // their total, keys of those received (deleted ones left out).
    std::function<void(int32_t turno, QStringList& emitidos, Valor& totalEmitidos, QStringList& recebidos)>
        ContraValesTurno;
};

LeitoresExportacao& leitoresExportacao();
