#pragma once
// The file-based server's coupon requests: a till's closed coupon stored (header, items) through
// the coupon area's idempotent writers, a new coupon key, and copies of the stored coupons of a
// period. Each handler gives its answer lines and whether it succeeded; the server writes the
// answer and only then removes the request and its companion file.
#include <QString>
#include <QStringList>

#include <cstdint>

struct AtendimentoArquivo {
    int codigo = 1;  // 0 success
    QStringList resposta;
    bool sucesso() const { return codigo == 0; }
};

// X is the sending till's part of the request name; the record comes from <X>.REG or
// CUPOM_PRODUTOS<X>.REG in the request folder.
AtendimentoArquivo BDE_SAVECupomMAIN(const QString& x);
AtendimentoArquivo BDE_SAVECupomPRODUTOS(const QString& x);
AtendimentoArquivo BDE_ReturnNovoIndexFieldCupom();
// base is the request's base; its lines are the KEY=value parameters. Output files
// <base>_CUPOM.DAT (and _CUPOM_PRODUTOS.DAT) in the answer folder, progress in <base>.MSG.
AtendimentoArquivo BDE_ReturnCuponsFiscaisEmitidos(const QString& base, const QStringList& linhas);
AtendimentoArquivo BDE_ReturnCuponsFiscaisEmitidos_ByIndexField(const QString& base, const QStringList& linhas);

// The companion files of the save requests, to be removed once answered.
QString ArquivoRegistroCupomRequisicao(const QString& x);
QString ArquivoRegistroItensRequisicao(const QString& x);
