#include "coupon/historico_ucf.h"

#include "common/arquivo_substituto.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "coupon/cupom_registros.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"

#include <QDir>
#include <QStringList>

namespace {

const QChar MarcaUCF(0xFE);

QString arquivoUCF(const char* nome) { return caminho(PastaHistoricoUCF(), QString::fromLatin1(nome)); }

// The fields wrapped in 0xFE and the line's check value over them.
QString linhaUCF(const QStringList& campos) {
    QString l;
    for (const QString& c : campos) l += MarcaUCF + c + MarcaUCF;
    return l + MarcaUCF + ReturnHashSenha(l, MarcaUCF, ConstantesVerificacao::HistoricoUCFDivisor) + MarcaUCF;
}

QString dec2UCF(Valor v) { return ValorToTexto(v.corte(2)); }
QString dec3UCF(Valor v) { return ValorToTexto3Dec(v.corte(3)); }
QString logicoUCF(bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); }

QString linhaCabecalhoUCF(const RegCupom& c, bool& valeCliente) {
    const EstadoMain& m = frmMain();
    QStringList f{QStringLiteral("C"),
                  ReturnSoDigitos(m.CNPJ),
                  m.NomeFantasia,
                  m.VersaoSistema,
                  QString::number(c.chave()),
                  QString::number(c.leia<"IDCOPIA">()),
                  QString::number(DataToDiaSerial(c.leia<"DATA">())),
                  QString::number(HoraToMinutosComSinal(c.leia<"HORA">().left(5))),
                  QString::number(c.leia<"COD_CAIXA">()),
                  logicoUCF(c.leia<"CANCELADO">()),
                  QString::number(c.leia<"NUMERO_COO">()),
                  QString::number(c.leia<"NUMERO_CCF">()),
                  QString::number(c.leia<"CLIENTE_CODPEMU">()),
                  c.leia<"CLIENTE_NOME">(),
                  ReturnSoDigitos(c.leia<"CPFCNPJ">()),
                  ValorToTextoLivre(c.leia<"IE">()),
                  c.leia<"PLACA">(),
                  QString::number(c.leia<"ODOMETRO">()),
                  dec2UCF(c.leia<"TOTAL">()),
                  dec2UCF(c.leia<"DESCACRES">())};
    RegFuncionario vendedor;
    const bool comVendedor =
        c.leia<"VENDEDOR_COD">() > 0 && ReturnFuncionario_ByIndex(vendedor, c.leia<"VENDEDOR_COD">());
    f << QString::number(comVendedor ? vendedor.leia<"CODIGOPEMU">() : 0)
      << (comVendedor ? vendedor.leia<"NOME">() : QString());
    valeCliente = false;
    for (int n = 0; n < 4; ++n) {
        RegFormaPagamento forma;
        const int32_t codigo = c.leia<"FORMAPG_COD">(n);
        const bool achada = codigo > 0 && ReturnFormaPagamento_ByIndex(codigo, forma);
        if (achada && forma.leia<"CODIGOPEMU">() == CodigoFormaPemu::ValeCliente) valeCliente = true;
        f << QString::number(achada ? forma.leia<"CODIGOPEMU">() : 0) << (achada ? forma.leia<"DESCRICAO">() : QString())
          << (codigo > 0 ? dec2UCF(c.leia<"VALOR">(n)) : dec2UCF(Valor()))
          << QString::number(codigo > 0 ? DataToDiaSerial(c.leia<"DATA_DEPOSITO">(n)) : 0);
    }
    return linhaUCF(f);
}

QString linhaItemUCF(const RegCupomProduto& i) {
    return linhaUCF({QStringLiteral("I"), QString::number(i.chave()), QString::number(i.leia<"NUMERO_ITEM">()),
                     logicoUCF(i.leia<"CANCELADO">()), QString::number(i.leia<"TIPOITEM">()),
                     QString::number(i.leia<"BICO_CODPEMU">()), ValorToTextoLivre(i.leia<"PRODUTO_CODBARRAS">()),
                     QString::number(i.leia<"PRODUTO_CODPEMU">()), dec3UCF(i.leia<"QUANTIDADE">()),
                     dec2UCF(i.leia<"ALIQUOTA_ICMS">()), logicoUCF(i.leia<"ICMSST">()),
                     QString::number(i.leia<"PRODUTO_UNMEDIDA">()), i.leia<"PRODUTO_DESC">(),
                     i.leia<"PRODUTO_FIGURACAO">(), dec3UCF(i.leia<"PRECO_VENDA">()), dec2UCF(i.leia<"TOTAL">()),
                     dec2UCF(i.leia<"DESCACRES_ITEM">()), dec2UCF(i.leia<"PRECO_CUSTO">())});
}

QString linhaBicoUCF(const RegBico& b) {
    return linhaUCF({QStringLiteral("E"), QString::number(b.leia<"CodigoVenda">()),
                     QString::number(b.leia<"CodigoPemu">()), b.leia<"Identificacao">(),
                     dec3UCF(b.leia<"EncerranteAtual">()), dec3UCF(b.leia<"CapacidadeTanque">()),
                     QString::number(b.leia<"TanqueLMC">()), b.leia<"CombustivelTanque">(), b.leia<"SiglaTanque">(),
                     b.leia<"Hexa">()});
}

// The first record of the pass: the key of the index, else the last numbered coupon.
int64_t inicioHistoricoUCF(ArquivoRegistros& cupons, int32_t chave) {
    RegCupom r;
    if (chave > 0) {
        const int32_t lugar = BusqueRegistroPorChave(cupons, chave, r);
        if (lugar >= 0) return lugar;
    }
    RegCupom ultimo;
    if (!ReturnUltimoCupom(ultimo)) return -1;
    const int32_t lugar = BusqueRegistroPorChave(cupons, ultimo.chave(), r);
    return lugar >= 0 ? lugar : -1;
}

}  // namespace

bool& HistoricoUCFAtivo() {
    static bool ativo = false;
    return ativo;
}

QString PastaHistoricoUCF() { return comBarra(caminho(frmMain().PastaPDV, QStringLiteral("UCF"))); }

bool GraveHistoricoUCF() {
    EstadoMain& m = frmMain();
    if (!HistoricoUCFAtivo() || !CPFCNPJValido(ReturnSoDigitos(m.CNPJ))) return true;
    CriePastaSincronizada(PastaHistoricoUCF());
    OpcoesTravaRede o;
    o.pasta = PastaHistoricoUCF();
    TravaArquivoControle trava(QStringLiteral("UCF"), o);
    if (!trava) return false;
    m.MostrarStatus(QStringLiteral("Processando, aguarde..."));
    const auto cupons = AbraCadastro(ArquivoCupomDAT(), RegCupom::Tamanho);
    const auto itens = AbraCadastro(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho);
    const int64_t inicio =
        cupons && itens ? inicioHistoricoUCF(*cupons, int32_t(TextoToInteiro(LeiaLinhaArquivo(arquivoUCF("HISTUCF.IDX"), 1))))
                        : -1;
    if (inicio < 0) {
        m.MostrarStatus(QString());
        return false;
    }
    QStringList historico, vales;
    QList<int32_t> bicos;
    int32_t ultima = 0;
    const int64_t n = cupons->quantidade();
    for (int64_t k = inicio; k < n; ++k) {
        RegCupom c;
        if (!cupons->posicione(k) || !cupons->leia(c.dados())) continue;
        bool valeCliente = false;
        QStringList linhas{linhaCabecalhoUCF(c, valeCliente)};
        RegCupomProduto i;
        if (BusqueRegistroPorChave(*itens, c.chave(), i) >= 0) {
            for (int64_t p = itens->posicao() - 1; p < itens->quantidade(); ++p) {
                if (!itens->posicione(p) || !itens->leia(i.dados()) || i.chave() != c.chave()) break;
                linhas << linhaItemUCF(i);
                if (i.leia<"BICO_COD">() > 0 && !bicos.contains(i.leia<"BICO_COD">())) bicos << i.leia<"BICO_COD">();
            }
        }
        historico << linhas;
        if (valeCliente) vales << linhas;
        ultima = c.chave();
    }
    for (int32_t codigo : bicos) {
        RegBico b;
        if (ReturnBico_ByIndex(codigo, b)) historico << linhaBicoUCF(b);
    }
    // The lines on the disk before the index moves past them.
    const bool gravou = anexeLinhasSincronizadas(arquivoUCF("HIST.UCF"), historico) &&
                        (vales.isEmpty() || anexeLinhasSincronizadas(arquivoUCF("HISTV.UCF"), vales));
    if (gravou && ultima > 0) GraveArquivoTexto(arquivoUCF("HISTUCF.IDX"), QString::number(ultima + 1));
    m.MostrarStatus(QString());
    return gravou;
}

void RetorneHistoricoUCF(int32_t chave) {
    if (!HistoricoUCFAtivo() || chave <= 0) return;
    CriePastaSincronizada(PastaHistoricoUCF());
    GraveArquivoTexto(arquivoUCF("HISTUCF.IDX"), QString::number(chave));
}
