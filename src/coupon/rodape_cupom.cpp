#include "coupon/rodape_cupom.h"

#include "common/campos.h"
#include "common/config_ini.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/abertura_cupom.h"
#include "coupon/comprovantes_venda.h"
#include "coupon/descontos_venda.h"
#include "coupon/cupom_sql.h"
#include "coupon/estado_cupom.h"
#include "coupon/opn.h"
#include "data/bd.h"
#include "registry/nozzles/bicos.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

constexpr const char* SecaoVendas = "Modulo de Vendas - Configuracoes";

bool ligado(const QStringList& config, const char* chave) { return OpcaoVendasLigada(config, chave); }

// Printer width of the document's lines.
int larguraLinha() {
    const int w = frmMain().ColunasECF;
    return w > 0 ? w : 40;
}

QString digestPrograma() {
    const ConfigRodapeCupom& cfg = configRodapeCupom();
    if (!cfg.DigestPrograma.isEmpty()) return cfg.DigestPrograma;
    static const QString digest = QCoreApplication::instance()
                                      ? EstadoMain::MD5DoTexto(QCoreApplication::applicationFilePath())
                                      : QString();
    return digest;
}

// The customer's name as both footers print it.
QString nomeCliente(const TelaVendasCupom& tela) {
    if (!tela.clienteIdentificado()) return tela.Cliente();
    QString nome = tela.clienteNome().isEmpty() ? tela.Cliente() : tela.clienteNome();
    if (configRodapeCupom().ImprimirCodigoCliente && tela.clienteCodigoPemu() > 0)
        nome = ValorToTextoLivre(Valor::deInteiro(tela.clienteCodigoPemu())) + '.' + nome;
    return nome;
}

// The vehicle item; empty when no mark is set. larguraDescricao 16 (coupon) or 19 (document).
QString itemVeiculo(const TelaVendasCupom& tela, const DadosRodapeCupom& d, int larguraDescricao, bool dfe) {
    const ConfigRodapeCupom& cfg = configRodapeCupom();
    QString v;
    bool marca = false;
    if (cfg.ImprimirPlaca) {
        bool marcaIE = false;
        if (!tela.IE().isEmpty()) {
            v = QStringLiteral("IE: ") + tela.IE() + ' ';
            marcaIE = marca = true;
        }
        const QString placa = tela.Placa();
        if (!placa.isEmpty() && placa.at(0) != ' ') {
            v += QStringLiteral("PLACA: ") + placa + ' ';
            if (!d.descricaoVeiculo.isEmpty() && !marcaIE)
                v += AlinheTextoEsquerda(d.descricaoVeiculo, larguraDescricao) + ' ';
            marca = true;
        }
    }
    if (cfg.ImprimirOdometro) {
        // Digits only: a text that is not a number never prints a distance.
        const QString texto = tela.Odometro().trimmed();
        bool numero = !texto.isEmpty();
        for (QChar c : texto) numero = numero && c.isDigit();
        const int32_t km = numero ? TextoToInteiro(texto) : 0;
        if (km > 0) {
            marca = true;
            const bool nomeados = frmMain().RelatoriosGerenciaisNomeados;
            if (dfe) v += (nomeados ? QStringLiteral("KM/hr: ") : QStringLiteral("KM: ")) + QString::number(km);
            else if (nomeados) v += QStringLiteral("KM: ") + QString::number(km);
        }
    }
    return marca ? v : QString();
}

QString itemCaixa(const DadosRodapeCupom& d) {
    return QStringLiteral("CX:") + d.caixa.left(10) + QStringLiteral(" OP:") + d.vendedorNome.left(15) + ' ' +
           d.vendedoresAbastecimento;
}

int32_t senhaDoPainel(int32_t* senhaPainel) {
    const int32_t n = ProximaSenhaPainel();
    if (senhaPainel) *senhaPainel = n;
    return n;
}

// Without the screen the boxes read empty.
class TelaVazia final : public TelaVendasCupom {
public:
    int32_t caixa() const override { return 0; }
};

}  // namespace

ConfigRodapeCupom& configRodapeCupom() {
    static ConfigRodapeCupom c;
    return c;
}

void carregueConfigRodapeCupom(const QStringList& config) {
    ConfigRodapeCupom c;
    c.MensagemPromocional = LeiaINI(QString::fromLatin1(SecaoVendas), QStringLiteral("MensagemPromocional"), config);
    c.ImprimirCodigoCliente = ligado(config, "Imprimir codigo de identificacao do cliente");
    c.ImprimeCaixa = ligado(config, "ImprimeCaixa");
    c.ImprimirAssinaturaVales = ligado(config, "ImprimirCampoAssinaturaEmVales");
    c.ImprimirPlaca = ligado(config, "Imprimir placa no cupom fiscal");
    c.ImprimirOdometro = ligado(config, "Imprimir odometro no cupom fiscal");
    c.ImprimirEncerrantes = ligado(config, "Imprimir encerrantes no cupom fiscal");
    c.IdentificacaoConsumidorECF = ligado(config, "Identificar consumidor pela impressora fiscal");
    c.ImprimirSenhaPainel = ligado(config, "Imprimir senha de chamada no cupom fiscal");
    c.SenhaPainelPDV = TextoToInteiro(LeiaINI(QStringLiteral("FOOD"), QStringLiteral("SENHA_PAINEL_ELETRONICO_PDV"), config));
    c.CartaoDistribuidora = ligado(config, "Cartao distribuidora ativo");
    c.CupomMania = ligado(config, "Imprimir mensagem CUPOM MANIA (RJ)");
    configRodapeCupom() = c;
}

QString MonteLinhaEncerrantes(int32_t codigoVendaBico, Valor volume, Valor encerranteFinal, Valor encerranteInicial) {
    // Totalizers in litres with three decimals, written as ten digits without the comma.
    const auto dezDigitos = [](Valor v) { return IntToStrZeros(10, (v.bruto() < 0 ? 0 : v.bruto()) / 10 % 10000000000LL); };
    return QStringLiteral("B") + IntToStrZeros(2, codigoVendaBico) + QStringLiteral(" EI") + dezDigitos(encerranteInicial) +
           QStringLiteral(" EF") + dezDigitos(encerranteFinal) + QStringLiteral(" V") + ValorToTexto3Dec(volume);
}

QString ReturnLinhasEncerrantesCF_BD(bool marcaAutomatica, bool emissaoAutomatica) {
    const EstadoMain& m = frmMain();
    const int w = larguraLinha();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT * FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = :K ORDER BY NUMERO_ITEM ASC"));
    q->parametro("K", ChaveDocumentoAberto());
    if (!q->abra() || q->eof()) return {};
    const QString marca = emissaoAutomatica || marcaAutomatica ? QStringLiteral("A") : QString();
    const bool semMarcador = !QFileInfo::exists(m.PastaDados + QStringLiteral("W6169331.SET"));
    QString r;
    Valor volume, ultimoEI, ultimoEF;
    int32_t ultimoCodigo = 0;
    for (; !q->eof(); q->proximo()) {
        RegCupomProduto item;
        if (!LerCupomItem(*q, item)) continue;
        RegBico bico;
        if (item.leia<"BICO_COD">() <= 0 || item.leia<"CANCELADO">() || !ReturnBico_ByIndex(item.leia<"BICO_COD">(), bico))
            continue;
        const Valor quantidade = item.leia<"QUANTIDADE">();
        const Valor ef = item.leia<"AUTOMACAO_ENC">();
        Valor ei = ef - quantidade;
        if (ef.zero() && semMarcador) ei = Valor();
        if (ei.bruto() < 0) {
            const Valor maximo = bico.leia<"EncerranteMaximo">();
            ei += maximo.zero() ? Valor::deInteiro(10000000) : maximo;
        }
        volume += quantidade;
        ultimoEI = ei;
        ultimoEF = ef;
        ultimoCodigo = bico.leia<"CodigoVenda">();
        QString linha = AlinheTextoEsquerda(
            QStringLiteral("#CF:") + MonteLinhaEncerrantes(ultimoCodigo, quantidade, ef, ei) + marca, w);
        if (m.ModeloECF == 11) linha += '\n';
        r += linha;
    }
    if (!r.isEmpty() && marcaAutomatica && volume.bruto() > 0) {
        r = AlinheTextoEsquerda(QStringLiteral("#CF:") + MonteLinhaEncerrantes(ultimoCodigo, volume, ultimoEF, ultimoEI) +
                                    QStringLiteral("A"),
                                w);
        if (m.ModeloECF == 11) r += '\n';
    }
    if (r.size() % w != 0) r += QString(w - r.size() % w, ' ');
    if (m.ModeloECF == 11) r = TireEspacos(r);
    return r;
}

QString ReturnMensagemRodapeCupom(const TelaVendasCupom* tela, const DadosRodapeCupom& dados, bool vendaVale,
                                  Valor numeroSerieD, int32_t* senhaPainel) {
    if (frmMain().ModoDFe()) return ReturnMensagemRodapeDFe(tela, dados, senhaPainel);
    return ReturnMensagemRodapeCupomECF(tela, dados, vendaVale, numeroSerieD, senhaPainel);
}

QString ReturnMensagemRodapeCupomECF(const TelaVendasCupom* tela, const DadosRodapeCupom& d, bool vendaVale,
                                     Valor numeroSerieD, int32_t* senhaPainel) {
    const ConfigRodapeCupom& cfg = configRodapeCupom();
    const TelaVazia padrao;
    const TelaVendasCupom& t = tela ? *tela : padrao;
    const int16_t modelo = frmMain().ModeloECF;
    const int w = larguraLinha();
    QString f;
    const auto linha = [&](const QString& x) { f += AlinheTextoEsquerda(x, w) + '\n'; };
    const auto solta = [&](const QString& x) { f += x + '\n'; };
    if (modelo == 11) f += QChar(15);
    const QString fim = d.mediaConsumo + cfg.MensagemPromocional;
    linha(QStringLiteral("MD-5: ") + digestPrograma());
    if (numeroSerieD.bruto() > 0) linha(QStringLiteral("NF: ") + ValorToTextoLivre(numeroSerieD));
    if (cfg.ImprimirEncerrantes) {
        const QString l = ReturnLinhasEncerrantesCF_BD(false);
        if (!l.isEmpty()) f += l + '\n';
    }
    if (cfg.CupomMania) {
        const EstadoMain& m = frmMain();
        const QString hoje = relogio().agora().toString(QStringLiteral("dd/MM/yyyy"));
        const QString sms = ReturnLinhaPromocaoSMS(w, m.UF, m.InscricaoEstadual, hoje, t.PDV_CupomNumero(), m.NumeroPDV);
        if (!sms.isEmpty()) solta(sms);
    }
    if (d.modoFood) {
        const QString mesa = ReturnTextoConferenciaMesa(d.preVendas);
        if (!mesa.trimmed().isEmpty()) solta(mesa);
    }
    if (!d.nsuSemParar.isEmpty()) solta(QStringLiteral("PAGO PELO SEM PARAR (NSU ") + d.nsuSemParar + QStringLiteral(")."));
    const QString veiculo = itemVeiculo(t, d, 16, false);
    if (!veiculo.isEmpty()) linha(veiculo);
    const QString tributos = IBPT_ReturnTextoTributos(tela);
    if (!tributos.isEmpty()) solta(tributos);
    const bool semConsumidor = cfg.IdentificacaoConsumidorECF && !(modelo == 16 && t.CNPJ().isEmpty());
    if (!semConsumidor) {
        if (!t.Cliente().isEmpty()) linha(QStringLiteral("CLIENTE: ") + nomeCliente(t));
        if (!t.CNPJ().isEmpty() || !t.IE().isEmpty()) {
            QString doc;
            if (!t.CNPJ().isEmpty())
                doc = ReturnTipoDocumento(t.CNPJ()) + QStringLiteral(": ") + FormateCPFCNPJ(t.CNPJ()) + QStringLiteral("   ");
            if (!t.IE().isEmpty()) doc += QStringLiteral("IE: ") + t.IE();
            linha(doc);
        }
    }
    if (cfg.ImprimeCaixa) linha(itemCaixa(d));
    const QString info = TireEspacos(d.informacaoComplementar.isNull() ? t.Info() : d.informacaoComplementar);
    const int pedaco = modelo == 11 ? 64 : w;
    for (int i = 0; i < info.size(); i += pedaco) {
        if (modelo == 11) solta(info.mid(i, pedaco));
        else f += AlinheTextoEsquerda(info.mid(i, pedaco), w);
    }
    if (!d.comprovanteConvenio.isEmpty()) {
        // The agreement card's receipt ends the footer: nothing else follows it.
        f += d.comprovanteConvenio.join('\n');
    } else {
        if (vendaVale && cfg.ImprimirAssinaturaVales) {
            if (modelo == 11)
                f += QStringLiteral("\n") + QString(7, ' ') + QString(50, '-') + '\n' + QString(8, ' ') +
                     QStringLiteral("RECONHECO E PAGAREI A DIVIDA AQUI REPRESENTADA") + '\n';
            else
                f += AlinheTextoEsquerda(QStringLiteral("ASSINATURA:") + QString(w, '_'), w) + ' ' +
                     AlinheTextoEsquerda(QStringLiteral("RECONHECO E PAGAREI A DIVIDA AQUI REPRESENTADA"), w);
        }
        if (!d.cheques.isEmpty()) linha(d.cheques);
        if (!f.isEmpty() && !f.endsWith('\n')) f += '\n';
        if (cfg.ImprimirSenhaPainel && !d.temItensDAV && cfg.SenhaPainelPDV != 0)
            linha(QStringLiteral(">> AGUARDE SER CHAMADO. SENHA: ") + QString::number(senhaDoPainel(senhaPainel)) +
                  QStringLiteral(" <<"));
        f = f.isEmpty() ? fim : f + fim;
    }
    if (modelo == 15 || modelo == 16 || modelo == 25 || modelo == 27 || modelo == 28) {
        f.remove('\n');
        f.remove('\r');
    }
    return f;
}

QString ReturnMensagemRodapeDFe(const TelaVendasCupom* tela, const DadosRodapeCupom& d, int32_t* senhaPainel) {
    const ConfigRodapeCupom& cfg = configRodapeCupom();
    const TelaVazia padrao;
    const TelaVendasCupom& t = tela ? *tela : padrao;
    QString r;
    const auto adicione = [&](const QString& x) { r += x + QStringLiteral(".  "); };
    if (cfg.ImprimeCaixa) adicione(itemCaixa(d));
    if (!t.Cliente().isEmpty()) adicione(QStringLiteral("CLIENTE: ") + nomeCliente(t));
    const QString veiculo = itemVeiculo(t, d, 19, true);
    if (!veiculo.isEmpty()) adicione(veiculo);
    if (cfg.CartaoDistribuidora && !d.cartaoDistribuidora.isEmpty()) {
        const QStringList campos = d.cartaoDistribuidora.split('|', Qt::SkipEmptyParts);
        if (campos.size() > 3 && campos[0] == QLatin1String("CARTAOVARNEL"))
            r += QStringLiteral("CARTÃO: ") + campos[3] + QStringLiteral(".  ") + QStringLiteral("NÚMERO AUTORIZAÇÃO: ") +
                 campos[1] + QStringLiteral(".  ") + QStringLiteral("TRANSAÇÃO AUTORIZADA COM SENHA.  ");
    }
    const QString info = TireEspacos(d.informacaoComplementar.isNull() ? t.Info() : d.informacaoComplementar);
    if (!info.isEmpty()) adicione(info);
    if (cfg.ImprimirSenhaPainel && cfg.SenhaPainelPDV != 0)
        adicione(QStringLiteral("AGUARDE SER CHAMADO. SENHA: ") + QString::number(senhaDoPainel(senhaPainel)));
    r = TireEspacos(r).isEmpty() ? cfg.MensagemPromocional : r + cfg.MensagemPromocional;
    return r;
}

QString ReturnTextoConferenciaMesa(const QList<int64_t>& preVendas) {
    if (frmMain().ModoDFe() || preVendas.isEmpty()) return {};
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select DOCAUX_MAIN.IDENTIFICACAO,\n"
                                "       DOCAUX_FOOD_RELCONF.*\n"
                                "from DOCAUX_MAIN left outer join\n"
                                "     DOCAUX_FOOD_RELCONF on DOCAUX_MAIN.INDEXFIELD = DOCAUX_FOOD_RELCONF.DOCAUX_MAIN_ID\n"
                                "where DOCAUX_MAIN.INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), preVendas.first());
    // A server that does not answer says nothing of the table's check report.
    if (!BD().FB_OpenQuery(*q)) return {};
    if (q->eof() || q->campo(QStringLiteral("DOCAUX_MAIN_ID")).nulo())
        return QStringLiteral("Consumo da Mesa ") + q->campo(QStringLiteral("IDENTIFICACAO")).texto() +
               QStringLiteral(" - SEM EMISSÃO DE CONFERÊNCIA DE MESA");
    return QStringLiteral("ECF:") + QString::number(q->campo(QStringLiteral("NUMERO_ECF")).inteiro()) +
           QStringLiteral(" Conferência de Mesa CER nº ") + QString::number(q->campo(QStringLiteral("CER")).inteiro()) +
           QStringLiteral(" COO nº ") + QString::number(q->campo(QStringLiteral("COO")).inteiro());
}
