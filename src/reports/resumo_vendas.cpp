#include "reports/resumo_vendas.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "common/mensagens.h"
#include "common/ordem_lista.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/abertura_cupom.h"
#include "coupon/cupom_registros.h"
#include "printers/impfiscal.h"
#include "printers/impnf.h"
#include "reports/colunas.h"
#include "reports/cupons_armazenados.h"
#include "reports/formatos.h"

#include <QHash>

#include <algorithm>

namespace {

struct EntradaResumo {
    int tipo = 0;
    QString descricao, aliquota, preco, identidade;
    Valor quantidade, total, imposto;
    QString texto;  // identity, quantity, total and tax: the sorting text
};

struct LayoutResumo {
    int colunas;
    QString titulo, cabecalho1, cabecalho2, totais;
    QString secoes[3];
    int descricao, aliquota;
    int preco, quantidade, total, imposto;
    int brancosTotais, totalGeral, impostoGeral;
};

const LayoutResumo& layout48() {
    static const LayoutResumo l{48,
                          Utf8("              RELATÓRIO DE VENDAS               "),
                          Utf8("DESCRIÇÃO DO PRODUTO/SERVIÇO            ALÍQUOTA"),
                          Utf8("    R$ VENDA         QDE     R$ TOTAL    IMPOSTO"),
                          Utf8("          TOTAL GERAL        R$ TOTAL    IMPOSTO"),
                          {Utf8("                *** PRODUTOS ***                "),
                           Utf8("              *** COMBUSTÍVEIS ***              "),
                           Utf8("                *** SERVIÇOS ***                ")},
                          40, 8, 12, 12, 13, 11, 24, 13, 11};
    return l;
}

const LayoutResumo& layout40() {
    static const LayoutResumo l{40,
                          Utf8("          RELATORIO DE VENDAS           "),
                          Utf8("DESCRICAO DO PRODUTO/SERVICO   ALIQUOTA"),
                          Utf8(" R$ VENDA        QDE    R$ TOT. IMPOSTO"),
                          Utf8("  TOT.GERAL        R$ TOT.    R$ IMPOSTO"),
                          {Utf8("            *** PRODUTOS ***            "),
                           Utf8("          *** COMBUSTIVEIS ***          "),
                           Utf8("            *** SERVICOS ***            ")},
                          32, 7, 9, 11, 11, 8, 13, 13, 14};
    return l;
}

QStringList linhasResumo(const LayoutResumo& l, const QList<EntradaResumo>& entradas, int32_t ini, int32_t fim, int largura,
                         Valor totalGeral, Valor impostoGeral, int reinicios) {
    const bool quarenta = l.colunas == 40;
    const int w = quarenta ? 40 : largura;
    QStringList s;
    s << l.titulo;
    if (quarenta)
        s << QStringLiteral("    CUPOM FISCAL ") + IntToStrZeros(8, ini) + QStringLiteral(" A ") + IntToStrZeros(8, fim) +
                 QString(4, QLatin1Char(' '));
    else
        s << QStringLiteral("        CUPOM FISCAL ") + IntToStrZeros(8, ini) + QStringLiteral(" A ") +
                 IntToStrZeros(8, fim) + QString(8, QLatin1Char(' '));
    s << AlinheTextoDireita(QStringLiteral("(ECF:") + IntToStrZeros(2, frmMain().NumeroPDV) + QLatin1Char(')'), w);
    s << LinhaDataPemu(quarenta ? 39 : 48);
    const int regra = quarenta ? 39 : 48;
    s << Hifens(regra) << l.cabecalho1 << l.cabecalho2 << Hifens(regra);
    bool secao[3] = {false, false, false};
    for (const EntradaResumo& e : entradas) {
        if (e.tipo >= 0 && e.tipo <= 2 && !secao[e.tipo]) {
            secao[e.tipo] = true;
            s << l.secoes[e.tipo];
        }
        QString aliquota = ColunaAliquota(e.tipo, e.aliquota);
        if (quarenta) aliquota = AlinheTextoDireita(aliquota, l.aliquota);
        else aliquota = aliquota.rightJustified(l.aliquota, QLatin1Char(' '));
        s << TextoColuna(e.descricao, l.descricao) + aliquota;
        s << LinhasColunas({}, {{e.preco, l.preco}, {ValorToTexto3Dec(e.quantidade), l.quantidade},
                                {ValorToTexto(e.total), l.total}, {ValorToTexto(e.imposto), l.imposto}}, l.colunas);
    }
    s << Hifens(l.colunas) << l.totais;
    s << LinhasColunas(QString(l.brancosTotais, QLatin1Char(' ')),
                       {{ValorToTexto(totalGeral), l.totalGeral}, {ValorToTexto(impostoGeral), l.impostoGeral}}, l.colunas);
    s << AlinheTextoEsquerda(QStringLiteral("REINICIOS DE OPERACAO: ") + IntToStrZeros(4, reinicios), w);
    s << Hifens(l.colunas);
    return s;
}

}  // namespace

QString ArquivoResumoVendas(int32_t CupomINI, int32_t CupomFIM) {
    return caminho(frmMain().PastaTemp, QStringLiteral("RESUMO VENDAS CUPOM ") + IntToStrZeros(8, CupomINI) +
                                            QStringLiteral(" ATE ") + IntToStrZeros(8, CupomFIM) + QStringLiteral(".TXT"));
}

ResumoVendas MonteResumoVendas(int32_t CupomINI, int32_t CupomFIM, bool UsarFiguracao, int32_t IDCopia_NumeroECF,
                               int modeloECF, int largura) {
    ResumoVendas r;
    EstadoMain& estado = frmMain();
    CuponsArmazenados arquivos;
    if (!arquivos.abra(false)) {
        MostreMensagem(Utf8("Nenhum cupom fiscal foi emitido até o momento!"));
        return r;
    }
    r.abriu = true;
    ArquivoRegistros& cupons = *arquivos.cabecalhos();
    const bool todos = IDCopia_NumeroECF <= 0;
    const int64_t quantidade = qMax<int64_t>(cupons.quantidade(), 0);

    // Restart pass: only the coupons from the last drop of the numbering on belong to the range.
    estado.ProcessandoAbrir(Utf8("Lendo informações, aguarde..."));
    int64_t inicio = 0;
    bool anterior = false;
    int32_t cooAnterior = 0;
    RegCupom c;
    for (int64_t p = 0; p < quantidade; ++p) {
        if (!cupons.posicione(p) || !cupons.leia(c.dados())) continue;
        if (!todos && c.leia<"IDCOPIA">() != IDCopia_NumeroECF) continue;
        const int32_t coo = c.leia<"NUMERO_COO">();
        if (anterior && coo < cooAnterior) {
            ++r.reinicios;
            inicio = p;
        }
        anterior = true;
        cooAnterior = coo;
    }
    estado.ProcessandoFechar();

    estado.ProcessandoAbrir(Utf8("Gerando relatório de vendas, aguarde..."));
    QList<EntradaResumo> entradas;
    QHash<QString, int> porIdentidade;
    QVector<RegCupomProduto> itens;
    for (int64_t p = inicio; p < quantidade; ++p) {
        const bool lido = cupons.posicione(p) && cupons.leia(c.dados());
        estado.ProcessandoProgresso(int((p + 1) * 100 / quantidade));
        if (!lido) {
            MostreMensagem(Utf8("Erro de Leitura em disco no arquivo CUPOM.DAT! Tecle ENTER para continuar!"));
            continue;
        }
        const int32_t coo = c.leia<"NUMERO_COO">();
        if (Cupom_UsoDenegado(c) || c.leia<"CANCELADO">() || (!todos && c.leia<"IDCOPIA">() != IDCopia_NumeroECF) ||
            coo < CupomINI || coo > CupomFIM)
            continue;
        if (arquivos.itensDoCupom(c.chave(), itens) != CuponsArmazenados::Itens::Encontrados) continue;
        for (const RegCupomProduto& item : itens) {
            const int tipo = item.leia<"TIPOITEM">();
            if (item.leia<"CANCELADO">() || tipo == 4) continue;
            // The ICMS the item carries, as the legal files book it.
            const Valor aliquota = AliquotaICMSDoItem(item);
            EntradaResumo e;
            e.tipo = tipo;
            e.descricao = (UsarFiguracao ? item.leia<"PRODUTO_FIGURACAO">() : item.leia<"PRODUTO_DESC">()).trimmed();
            e.aliquota = ValorToTexto(aliquota);
            e.preco = ValorToTexto3Dec(item.leia<"PRECO_VENDA">());
            e.identidade = CampoFE(QString::number(tipo)) + CampoFE(e.descricao) + CampoFE(e.aliquota) + CampoFE(e.preco);
            const QString chave = e.identidade.toCaseFolded();
            auto achado = porIdentidade.constFind(chave);
            // Running figures are kept as three-decimal texts.
            if (achado == porIdentidade.constEnd()) {
                e.quantidade = item.leia<"QUANTIDADE">().corte(3);
                e.total = item.leia<"TOTAL">().corte(3);
                porIdentidade.insert(chave, int(entradas.size()));
                entradas << e;
            } else {
                EntradaResumo& x = entradas[*achado];
                x.quantidade = (x.quantidade + item.leia<"QUANTIDADE">()).corte(3);
                x.total = (x.total + item.leia<"TOTAL">()).corte(3);
            }
        }
    }
    if (entradas.isEmpty()) {
        estado.ProcessandoFechar();
        MostreMensagem(Utf8("Não foram encontrados cupons de número ") + IntToStrZeros(8, CupomINI) +
                       QStringLiteral(" a ") + IntToStrZeros(8, CupomFIM) + QLatin1Char('.'));
        return r;
    }
    r.encontrou = true;

    estado.ProcessandoAbrir(Utf8("Totalizando período, aguarde..."));
    Valor totalGeral, impostoGeral;
    for (int i = 0; i < entradas.size(); ++i) {
        EntradaResumo& e = entradas[i];
        e.imposto = ImpostoDe(TextoToValor(e.aliquota), e.total);
        e.texto = e.identidade + CampoFE(ValorToTexto3Dec(e.quantidade)) + CampoFE(ValorToTexto3Dec(e.total)) +
                  CampoFE(ValorToTexto(e.imposto));
        totalGeral += e.total;
        impostoGeral += e.imposto;
        estado.ProcessandoProgresso(int((i + 1) * 100 / entradas.size() / 2));
    }
    std::stable_sort(entradas.begin(), entradas.end(),
                     [](const EntradaResumo& a, const EntradaResumo& b) { return comparaOrdemLista(a.texto, b.texto) < 0; });
    // The Bematech MFD (model 11) prints 48-column management reports, as model 1 does.
    if (modeloECF == 1 || modeloECF == 11)
        r.linhas = linhasResumo(layout48(), entradas, CupomINI, CupomFIM, largura, totalGeral, impostoGeral, r.reinicios);
    else if (modeloECF == 2 || modeloECF == 3 || modeloECF == 5 || modeloECF == 7)
        r.linhas = linhasResumo(layout40(), entradas, CupomINI, CupomFIM, largura, totalGeral, impostoGeral, r.reinicios);
    estado.ProcessandoProgresso(100);
    return r;
}

namespace {

void imprima(const QStringList& linhas, int modelo) {
    EstadoMain& e = frmMain();
    const uint16_t porta = uint16_t(e.PortaECF);
    const bool inteiro = modelo == 1 || modelo == 11;  // the whole report in one call
    if (!inteiro && porta == 0) return;
    e.ProcessandoFechar();
    e.MostrarStatus(QStringLiteral("Comunicando com a impressora, aguarde..."));
    if (inteiro) {
        if (ImpressoraFiscalRelatorios* ecf = impressoraFiscalRelatorios()) {
            const int resultado = ecf->ImprimaRelatorioGerencial(linhas, porta);
            if (porta != 0) {
                if (resultado != 0) ecf->MostraErro(resultado);
                else ecf->TrateRetorno();
            }
        }
    } else if (modelo == 2 || modelo == 3) {
        QString resposta;
        uint16_t codigo = ImpFiscal_AbreRelatorioGerencial(porta, resposta);
        if (codigo != 0) ImpFiscal_MostraErro(codigo);
        else if (ECF_TrateRetorno(resposta, nullptr)) {
            for (const QString& linha : linhas) {
                const QString texto = modelo == 2 ? QChar(0x0F) + linha + QChar(0x0A) : linha;
                codigo = ImpFiscal_RelatorioGerencial(porta, texto, resposta);
                if (codigo != 0) {
                    ImpFiscal_MostraErro(codigo);
                    break;
                }
                if (!ECF_TrateRetorno(resposta, nullptr)) break;
            }
            codigo = ImpFiscal_FechaRelatorioGerencial(porta, resposta);
            if (codigo != 0) ImpFiscal_MostraErro(codigo);
            else ECF_TrateRetorno(resposta, nullptr);
        }
    } else {
        QString resposta;
        const uint16_t codigo = ImprimaRelatorioGerencial(porta, linhas, 1, resposta);
        if (codigo != 0) ImpFiscal_MostraErro(codigo);
    }
    e.MostrarStatus(QString());
}

}  // namespace

void RelatorioVendas(int32_t CupomINI, int32_t CupomFIM, bool UsarFiguracao, int32_t IDCopia_NumeroECF) {
    EstadoMain& e = frmMain();
    const int largura = e.ModoDFe() ? int(ImpNF::ReturnColunas()) : int(e.ColunasECF);
    const ResumoVendas r = MonteResumoVendas(CupomINI, CupomFIM, UsarFiguracao, IDCopia_NumeroECF, e.ModeloECF, largura);
    // Only a report that reached its files is also printed.
    if (r.encontrou && !r.linhas.isEmpty()) imprima(r.linhas, e.ModeloECF);
    e.ProcessandoFechar();
    // A printer with no layout for the summary says so: an empty file alone would pass for a
    // range that sold nothing.
    if (r.encontrou && r.linhas.isEmpty())
        MostreMensagem(Utf8("ATENÇÃO: o modelo de impressora fiscal em uso (") + QString::number(e.ModeloECF) +
                       Utf8(") não imprime o resumo de vendas. Nada foi impresso."));
    if (r.abriu) SaveFileFromStringList(ArquivoResumoVendas(CupomINI, CupomFIM), r.linhas);
}
