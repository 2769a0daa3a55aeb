#pragma once
// The stored documents of a period as the legal files read them: every header of CUPOM.DAT whose
// issue day lies in the period (through the date index CUPOM.IDX), with its items. Unlike the
// coupon totalling, which lists printer coupons only, this walk hands on NF-e and série D too;
// the caller picks. A file that is there but cannot be read is named, never passed over.
#include "data/records/layouts_cupom.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

struct FalhaFonte {
    bool ok = true;
    QString arquivo;  // the file's name, as the messages show it
    bool ausente = false;
};

// The message of a source that stops a legal file: "Arquivo X NÃO encontrado!..." or "Não foi
// possível ler o arquivo X!...", closed with the file's kind ("Arquivo magnético NÃO gerado!").
QString MensagemFonteLegal(const FalhaFonte& falha, const QString& fechamento);

// The three coupon files exist together, or none does (a station that never stored a coupon);
// with exigidos every one must exist.
FalhaFonte ConfiraArquivosCupons(bool exigidos);

// Calls aceite for every header of the period (issue day diaInicial..diaFinal) in index order,
// with its items in stored order when it asks for them (leiaItens answers for the header). A
// false from aceite stops the walk with ok. Missing files give ok with nothing read.
FalhaFonte PercorraDocumentosDoPeriodo(int32_t diaInicial, int32_t diaFinal,
                                       const std::function<bool(const RegCupom&)>& leiaItens,
                                       const std::function<bool(const RegCupom&, const QVector<RegCupomProduto>&)>& aceite);
