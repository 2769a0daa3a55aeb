#include "partners/exports/exportacao_quenda.h"

#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_clientes.h"
#include "data/records/layouts_cupom.h"
#include "data/records/registros_ordenados.h"

QString LinhaQuenda(const QString& data, int32_t coo, Valor codigoCliente, Valor total, int32_t terminal,
                    QString* motivo) {
    auto recuse = [&](const QString& m) {
        if (motivo) *motivo = QStringLiteral("COO ") + QString::number(coo) + QStringLiteral(": ") + m;
        return QString();
    };
    const QString cliente = ValorToTextoLivre(codigoCliente);
    if (codigoCliente < Valor() || cliente.size() > 5)
        return recuse(QStringLiteral("código do cliente ") + cliente + QStringLiteral(" não cabe em 5 posições"));
    const QString centavos = ValorToTexto(total).remove(u',');
    if (total < Valor() || centavos.size() > 8)
        return recuse(QStringLiteral("total ") + ValorToTexto(total) + QStringLiteral(" não cabe em 8 posições"));
    if (coo < 0 || coo > 999999 || terminal < 0 || terminal > 99)
        return recuse(QStringLiteral("COO ou terminal não cabe na linha"));
    const QString coo6 = IntToStrZeros(6, coo), terminal2 = IntToStrZeros(2, terminal);
    const QString dia = ReturnSoDigitos(DataToDDMMAA(data));
    if (dia.size() != 6) return recuse(QStringLiteral("data inválida ") + data);
    return dia + coo6 + cliente.rightJustified(5, u'0') + centavos.rightJustified(8, u'0') + terminal2;
}

bool MonteLinhasQuenda(int32_t diaDe, int32_t diaAte, LinhasQuenda& resultado) {
    auto idx = abraArquivoRegistros(ArquivoCupomIDX(), RegCupomIDX::Tamanho, ModoAbertura::Leitura);
    auto cab = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura);
    auto clientes = abraArquivoRegistros(caminho(frmMain().PastaDados, QStringLiteral("CLIENTES.DAT")),
                                         RegCliente::Tamanho, ModoAbertura::Leitura);
    if (!idx || !cab || !clientes) return false;
    const int64_t n = idx->quantidade();
    if (n <= 0 || !idx->posicione(0)) return false;
    bool achouInicio = false;
    RegCupomIDX e;
    for (int64_t i = 0; i < n; ++i) {
        if (!idx->posicione(i) || !idx->leia(e.dados())) return false;
        const int32_t dia = e.leia<"DIA">();
        if (dia < diaDe) continue;
        achouInicio = true;
        if (dia > diaAte) break;
        const int32_t chave = e.leia<"INDEXFIELD">();
        RegCupom c;
        if (BusqueRegistroPorChave(*cab, chave, c) < 0 || c.chave() != chave) continue;
        if (c.leia<"CANCELADO">()) continue;
        const int32_t indiceCliente = c.leia<"CLIENTE_COD">();
        if (indiceCliente <= 0) continue;
        RegCliente cliente;
        if (BusqueRegistroPorChave(*clientes, indiceCliente, cliente) < 0 || cliente.chave() != indiceCliente) continue;
        QString motivo;
        const QString linha = LinhaQuenda(c.leia<"DATA">(), c.leia<"NUMERO_COO">(), cliente.leia<"CODIGO">(),
                                          c.leia<"TOTAL">(), c.leia<"IDCOPIA">(), &motivo);
        if (linha.isEmpty()) resultado.recusadas << motivo;
        else resultado.linhas << linha;
    }
    return achouInicio;
}
