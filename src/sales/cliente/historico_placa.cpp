#include "sales/cliente/historico_placa.h"

#include "common/campos.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "coupon/manutencao_cupom.h"
#include "customers/historico/historico_consumo.h"
#include "data/records/layouts_cupom.h"
#include "data/records/registros_ordenados.h"

#include <QFile>

#include <memory>

namespace {

bool placaDeArquivo(const QString& placa) {
    for (const QChar c : placa)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-')) return false;
    return !placa.isEmpty();
}

}  // namespace

int16_t ReturnHistoricoConsumoPlaca(const QString& placaDigitada, int maximo, QStringList& lista) {
    lista.clear();
    const QString placa = placaDigitada.trimmed();
    if (placa.isEmpty() || placa == QLatin1String("-") || !placaDeArquivo(placa)) return HistoricoPlaca::SemPlaca;
    const QString nomeIndice = PastaInfoConsumo() + QStringLiteral("P_") + placa + QStringLiteral(".NFO");
    if (!QFile::exists(nomeIndice)) return HistoricoPlaca::SemPlaca;
    std::unique_ptr<ArquivoRegistros> indice = abraArquivoRegistros(nomeIndice, 4, ModoAbertura::Leitura);
    if (!indice) return HistoricoPlaca::ErroIndice;
    std::unique_ptr<ArquivoRegistros> cupons =
        abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura);
    if (!cupons) return HistoricoPlaca::ErroCupons;
    std::unique_ptr<ArquivoRegistros> itens =
        abraArquivoRegistros(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho, ModoAbertura::Leitura);

    const int64_t n = indice->quantidade();
    for (int64_t i = n - 1; i >= 0 && lista.size() < maximo; --i) {
        char chaveBytes[4];
        if (!indice->posicione(i) || !indice->leia(chaveBytes)) continue;
        const int32_t chave = bytesRegistro::leia<int32_t>(chaveBytes);
        RegCupom c;
        if (BusqueRegistroPorChave(*cupons, chave, c) < 0 || c.chave() != chave || c.leia<"CANCELADO">()) continue;
        Valor volume;
        if (itens) {
            RegCupomProduto item;
            const int32_t p = BusqueRegistroPorChave(*itens, chave, item);
            const int64_t total = itens->quantidade();
            for (int64_t k = p; p >= 0 && k < total; ++k) {
                if (k > p && (!itens->posicione(k) || !itens->leia(item.dados()))) break;
                if (item.chave() != chave) break;
                if (item.leia<"BICO_COD">() >= 0) volume = volume + item.leia<"QUANTIDADE">();
            }
        }
        QString linha;
        for (const QString& f : {QString::number(chave), QString::number(c.leia<"NUMERO_COO">()), c.leia<"DATA">(),
                                 c.leia<"HORA">(), ValorToTexto(c.leia<"TOTAL">()), c.leia<"CLIENTE_NOME">(),
                                 QString::number(c.leia<"ODOMETRO">()), c.leia<"CPFCNPJ">(), ValorToTexto3Dec(volume)})
            linha += DelimitadorCampos + f + DelimitadorCampos;
        lista << linha;
    }
    return lista.isEmpty() ? HistoricoPlaca::SemCupons : HistoricoPlaca::Ok;
}

bool CalculeMediaKmPorLitro(const QString& placa, int32_t odometro, Valor volume, QString& texto) {
    texto.clear();
    if (placa.trimmed() == QLatin1String("-") || odometro <= 0 || volume <= Valor()) return false;
    QStringList historico;
    if (ReturnHistoricoConsumoPlaca(placa, 5, historico) != HistoricoPlaca::Ok) return false;
    return CalculeMediaKmPorLitroHistorico(historico, odometro, volume, frmMain().ColunasECF, texto);
}
