#pragma once
// What the cash report reads of one shift, gathered once: its entries, its coupons with their
// items, and the lookups of the record files the sections share (nozzles, products, groups,
// payment forms), each file opened once for the whole report.
#include "common/valor.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_cupom.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class ArquivoRegistros;

// The copy of the coupon headers and items of a shift kept in the database into record files of
// the PDV layouts, true when both were written: the coupon area's, handed in by the report's
// caller. Without one the PDV's own files are read.
using CopiaCuponsTurno = std::function<bool(int32_t turno, const QString& cabecalhos, const QString& itens)>;

// The width of the cash report and of the receipts printed beside it on this station: the
// receipt printer's in an electronic-document mode, otherwise the fiscal printer's columns.
int LarguraRelatorioCaixa();

namespace relatorio_caixa {

// A keyed record file opened for reading once; lookups answer only when the key read back is the
// one sought.
class ArquivoChave {
public:
    ArquivoChave(const QString& nome, int tamanho);
    ~ArquivoChave();
    bool aberto() const { return bool(a_); }
    bool busque(int32_t chave, char* registro);
    // Every record of the key, in file order.
    QList<QByteArray> todos(int32_t chave);
    // The whole file in order.
    QList<QByteArray> arquivo();
    // Every record whose key is one of the sorted keys, read in blocks from the first key found
    // to the last key: one search, then sequential reads.
    QHash<int32_t, QList<QByteArray>> faixa(const QList<int32_t>& chavesOrdenadas);

private:
    std::unique_ptr<ArquivoRegistros> a_;
    int tamanho_;
};

struct ItemVendido {
    RegCupomProduto item;
    RegCupom cupom;
};

bool CupomDenegado(const RegCupom& cupom);

// The coupon files a report of the shift reads: the PDV's own for a shift kept in files; for one
// kept in the database, copies made for the report alone and removed with it (the PDV's own when
// the copy failed).
class ArquivosCuponsTurno {
public:
    ArquivosCuponsTurno(int32_t turno, const CopiaCuponsTurno& copia);
    ~ArquivosCuponsTurno();
    ArquivosCuponsTurno(const ArquivosCuponsTurno&) = delete;
    ArquivosCuponsTurno& operator=(const ArquivosCuponsTurno&) = delete;
    QString cupons, itens;
    bool copias = false;
};

struct Bico {
    bool achado = false;
    int32_t numero = 0, produto = 0;
    QString descricao, sigla;
    Valor inicial, atual;
};

class LeituraTurno {
public:
    LeituraTurno(int32_t turno, const QString& arquivoCupons, const QString& arquivoItens);
    ~LeituraTurno();

    int32_t turno() const { return turno_; }
    // The coupons of the shift and their items read once, in blocks; lookups then come from memory.
    void precarregue(const QList<int32_t>& chavesOrdenadas);
    bool cupom(int32_t chave, RegCupom& cupom);
    QList<RegCupomProduto> itens(int32_t chave);

    Bico bico(int32_t indice);
    // The product's description and unit; false when it is not in the file.
    bool produto(int32_t indice, QString& descricao, int& unidade, Valor& preco);
    QString grupoProduto(int32_t indice);
    // The form's description and kind; false when it is not in the file.
    bool forma(int32_t indice, QString& descricao, int& tipo);
    // The employee's name and typed code by back-office code; false when none.
    bool funcionarioPemu(int32_t codigoPemu, QString& nome, int32_t& codigo);
    QString funcionarioIndice(int32_t indice);

private:
    int32_t turno_;
    ArquivoChave cupons_, itens_, bicos_, produtos_, grupos_;
    QHash<int32_t, Bico> cacheBicos_;
    bool precarregado_ = false;
    QHash<int32_t, QList<QByteArray>> cupomCache_, itensCache_;
};

}  // namespace relatorio_caixa
