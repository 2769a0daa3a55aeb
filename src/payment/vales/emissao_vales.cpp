#include "payment/vales/emissao_vales.h"

#include "cash/lancamentos.h"
#include "common/arquivos_opcoes.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/extenso.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "coupon/cupom_laterais.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "payment/vales/layouts_vales.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "server/links/comm.h"
#include "server/links/net_get.h"
#include "server/links/retaguarda/vales_retaguarda.h"
#include "common/config_ini.h"

#include <QDir>
#include <QFile>

namespace {

const QChar SeparadorVale{u'\u00FE'};
const QString FalhaDiscoVales = QStringLiteral(
    " em disco ao armazenar contra-vales. Os documentos serão emitidos normalmente. Guarde o comprovante de "
    "emissão para conferência posterior!");

CanalVales* g_canalVales = nullptr;

QString digitosVale(const QString& texto) {
    QString r;
    for (const QChar c : texto)
        if (c.isDigit()) r += c;
    return r;
}

// The answers of the back office's voucher requests, by the channel MEIO_COMUNICACAO chooses.
class CanalValesServidor final : public CanalVales {
public:
    bool requisite(const QString& funcao, const QString& dados, QStringList& resposta) override {
        resposta.clear();
        if (configVales().MeioComunicacao == 1)
            return frmNET().GET(resposta, QStringLiteral("/REQ?FID=") + funcao + QStringLiteral("&T=90&D=") + dados, 120);
        const QString requisicao =
            caminho(frmMain().PastaTemp, ReturnLetrasAleatorias(12) + '-' +
                                             QString::number(relogio().agora().toMSecsSinceEpoch()) + QStringLiteral(".TMP"));
        if (!GraveArquivoTexto(requisicao, dados)) {
            TfrmMyTimerDialog::MostreAtencao(QStringLiteral("ERRO em disco ao gravar a requisição para o servidor!"));
            return false;
        }
        QString resp, arquivoResposta;
        const bool ok = TCOMM::instancia().COMM_SendREQ(QStringLiteral("PDV-") + funcao, QString(), requisicao, 60, resp,
                                                        arquivoResposta);
        QFile::remove(requisicao);
        bool lido = false;
        if (!resp.trimmed().isEmpty() && (!ok || resp.trimmed() != u"*OK*")) {
            // The server answered and refused: an answer whose first line is not "*OK*".
            resposta << QStringLiteral("ERRO RETORNADO PELO SERVIDOR:\r\r") + resp;
            lido = true;
        } else if (!ok) {
            TfrmMyTimerDialog::MostreAtencao(
                QStringLiteral("ERRO AO COMUNICAR COM O SERVIDOR COMM!\rVerifique as conexões de rede e do banco de "
                               "dados.\rCertifique-se que o módulo PEMUGAS/SERVER está sendo executado na máquina "
                               "servidora!"));
        } else if (!CarregueArquivoTexto(arquivoResposta, resposta) || resposta.isEmpty()) {
            TfrmMyTimerDialog::MostreAtencao(QStringLiteral("ERRO em disco ao ler informações da transação efetuada!"));
            resposta.clear();
        } else {
            lido = true;
        }
        if (!arquivoResposta.isEmpty()) QFile::remove(arquivoResposta);
        return lido;
    }
};

// The simulated back office's voucher book in this station's data folder, answering in-process.
class CanalValesSimulado final : public CanalVales {
public:
    bool requisite(const QString& funcao, const QString& dados, QStringList& resposta) override {
        ValesRetaguarda livro(PastaValesSimulados());
        if (livro.atenda(funcao, dados, resposta)) return true;
        TfrmMyTimerDialog::MostreAtencao(
            QStringLiteral("ERRO AO COMUNICAR COM O SERVIDOR COMM!\rVerifique as conexões de rede e do banco de "
                           "dados.\rCertifique-se que o módulo PEMUGAS/SERVER está sendo executado na máquina "
                           "servidora!"));
        return false;
    }
};

// The coupon's voucher mark, read and written under the lock that keeps two tills apart.
bool leiaMarcaVale(int32_t cupom, RegCupomDA& da) {
    if (ReturnCupomDadosAdicionais(cupom, da)) return true;
    ClearCupomDadosAdicionais(da);
    da.grave<"INDEXFIELD">(cupom);
    return false;
}

bool graveMarcaVale(int32_t cupom, int32_t marca, int32_t somenteSe) {
    TravaArquivoControle trava(QStringLiteral("CONTRAVALE"), OpcoesTravaRede{{}, true, nullptr});
    if (!trava) return false;
    RegCupomDA da;
    leiaMarcaVale(cupom, da);
    if (da.leia<"CONTRAVALE">() != somenteSe) return false;
    da.grave<"CONTRAVALE">(marca);
    return SaveCupomDadosAdicionais(da) == ResultadoGravacao::Ok;
}

int larguraRecibo() { return 48; }

QString linhaW(const QString& t, int w) { return t.left(w).leftJustified(w); }
QString centroW(const QString& t, int w) { return CentralizeTexto(t, w).leftJustified(w); }
QString direitaW(const QString& t, int w) { return t.rightJustified(w); }

QString extensoVale(Valor valor) {
    TExtenso e;
    e.setNumero(ValorToTexto(valor));
    return e.Extenso();
}

QString tipoDocumentoVale(const QString& documento) {
    const QString t = ReturnTipoDocumento(digitosVale(documento));
    return t.isEmpty() ? QStringLiteral("CPF") : t;
}

uint8_t graveEmissaoContraVale(const RegEmissaoContraVale& r) {
    if (GraveRegistroOrdenado(ArquivoPDV(QStringLiteral("W6169152.DAT")), r, true) != ResultadoGravacao::Ok) return 1;
    RegIndiceEmissaoContraVale i;
    i.grave<"CHAVE">(r.leia<"DATA">());
    i.grave<"ID">(r.chave());
    if (GraveRegistroOrdenado(ArquivoPDV(QStringLiteral("W6169152.IDX")), i, true) != ResultadoGravacao::Ok) return 2;
    i.grave<"CHAVE">(r.leia<"COD_CAIXA">());
    if (GraveRegistroOrdenado(ArquivoPDV(QStringLiteral("W6169152.CX")), i, true) != ResultadoGravacao::Ok) return 3;
    return 0;
}

}  // namespace

ConfigVales& configVales() {
    static ConfigVales c;
    return c;
}

bool CarregueOpcoesValeCompra() {
    ConfigVales& c = configVales();
    c = ConfigVales();
    // A new copy in the share folder becomes the working copy first.
    const QStringList linhas = CarregueArquivoOpcoes(QStringLiteral("WC6169VC15.PEMU")).linhas;
    if (linhas.isEmpty()) return false;
    const auto valor = [&](const QString& chave) {
        for (const QString& l : std::as_const(linhas))
            if (l.trimmed().startsWith(chave, Qt::CaseInsensitive)) return l.trimmed().mid(chave.size()).trimmed();
        return QString();
    };
    const int meio = TextoToInteiro(valor(QStringLiteral("MEIO_COMUNICACAO=")));
    c.MeioComunicacao = meio == 1 ? 1 : 0;
    c.PermiteTrocoDinheiro = valor(QStringLiteral("OP15_PERMITE_TROCO_DINHEIRO_VALECOMPRA=")).startsWith(u'T', Qt::CaseInsensitive);
    // Repeated key: every line that begins with it names one employee.
    const QString usuario = QStringLiteral("OP15_USUARIO_TROCO_DINHEIRO_VALECOMPRA");
    for (const QString& l : std::as_const(linhas)) {
        if (!l.startsWith(usuario)) continue;
        const int igual = int(l.indexOf(u'='));
        if (igual < 0) continue;
        bool ok = false;
        const int32_t codigo = l.mid(igual + 1).trimmed().toInt(&ok);
        if (ok && codigo > 0) c.UsuariosTrocoDinheiro << codigo;
    }
    return true;
}

QString FormateNumeroValeCompra(Valor numero) {
    const QString n = ValorToTextoLargura(14, numero);
    const QString t = n + ReturnCodigoVerificador(n, 2);
    return t.mid(0, 4) + '.' + t.mid(4, 4) + '.' + t.mid(8, 4) + '.' + t.mid(12, 4);
}

bool FuncionarioValeCompra(const QString& digitado, QString& codigo, RegFuncionario& funcionario, int32_t& indice) {
    const int32_t numero = digitado.trimmed().toInt();
    codigo = numero > 0 ? IntToStrZeros(3, numero) : QString();
    if (numero <= 0) return false;
    indice = ReturnIndexFuncionario_ByCodigo(numero);
    if (indice < 0) {
        codigo.clear();
        return false;
    }
    if (!ReturnFuncionario_ByIndex(funcionario, indice)) {
        MostreMensagem(QStringLiteral("Erro ao ler informações do funcionário digitado!"));
        codigo.clear();
        return false;
    }
    const int32_t aferidor = frmMain().Config.FuncionarioAfericao;
    if (aferidor > 0 && funcionario.leia<"CODIGO">() == aferidor) {
        TfrmMyTimerDialog::MostreInformacao(
            QStringLiteral("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor."));
        codigo.clear();
        return false;
    }
    return true;
}

QStringList GereValesCompraEmitidos(int32_t turno, int largura) {
    auto arquivo = abraArquivoRegistros(ArquivoPDV(QStringLiteral("W6169152.DAT")), RegEmissaoContraVale::Tamanho, ModoAbertura::Leitura);
    if (!arquivo) return {};
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Processando vales compra emitidos, aguarde..."));
    const int numero = CalculePercentual(largura, 46), documento = CalculePercentual(largura, 33),
              valor = CalculePercentual(largura, 21);
    QStringList linhas{AlinheTextoEsquerda(QString::fromUtf8("NÚMERO DO VALE-COMPRA"), numero) +
                       CentralizeTexto(QStringLiteral("CPF / CNPJ"), documento) + AlinheTextoDireita(QStringLiteral("VALOR R$"), valor)};
    Valor total;
    RegEmissaoContraVale r;
    const int64_t quantidade = arquivo->quantidade();
    for (int64_t i = 0; i < quantidade; ++i) {
        if (!arquivo->posicione(i) || !arquivo->leia(r.dados())) break;
        e.ProcessandoProgresso(int((i + 1) * 100 / quantidade));
        if (r.leia<"DELETED">() || r.leia<"COD_CAIXA">() != turno) continue;
        linhas << AlinheTextoEsquerda(FormateNumeroValeCompra(r.leia<"NUMERO">()), numero) +
                      CentralizeTexto(ValorToTextoLivre(r.leia<"CPFCNPJ">()), documento) +
                      AlinheTextoDireita(ValorToTexto(r.leia<"VALOR">()), valor);
        total += r.leia<"VALOR">();
    }
    linhas << QString() << QString(largura, u'-') << AlinheTextoDireita(ValorToTexto(total), largura);
    e.ProcessandoFechar();
    return linhas;
}

QString ConfiraDadosVale(DadosEmissaoVale& d, Valor troco) {
    if (!CPFCNPJValido(digitosVale(d.documento)))
        return QStringLiteral("Informe o CPF ou CNPJ do cliente que receberá o VALE!");
    if (d.nome.trimmed().size() <= 2) return QStringLiteral("Informe o nome do cliente que receberá o VALE!");
    if (troco.bruto() >= 0) {
        if (d.total > troco) {
            d.total = troco;
            return QStringLiteral("Valor do VALE NÃO pode ser superior ao valor do troco relacionado no cupom fiscal (R$ ") +
                   ValorToTextoMilhar(2, troco) + QStringLiteral(").");
        }
        if (d.total.bruto() <= 0) {
            d.total = troco;
            return QStringLiteral("Valor do VALE inválido!");
        }
    }
    if (d.parcelas < 1 || d.parcelas > 99) {
        d.parcelas = 1;
        return QStringLiteral("Informe um número de parcelas entre 1 e 99.");
    }
    if (d.total.bruto() / d.parcelas < Valor::deBruto(100).bruto()) {
        d.parcelas = 1;
        return QStringLiteral("Parcela inferior à R$ 0,01. Emissão do vale NÃO permitido!");
    }
    if (!PeriodoValido(d.validadeDe, d.validadeAte)) return QStringLiteral("Período de validade do VALE inválido!");
    if (d.intervalo < 0 || d.intervalo > 90) {
        d.intervalo = 0;
        return QStringLiteral("Informe um número de dias para intervalo entre as parcelas entre 0 e 90.");
    }
    if (d.intervalo > 0) {
        const int32_t ultima = DataToDiaSerial(d.validadeDe) + d.intervalo * d.parcelas;
        if (DataToDiaSerial(d.validadeAte) < ultima) {
            d.validadeAte = DiaSerialToData(ultima + 30);
            return QStringLiteral("A data de emissão da última parcela, ") + DiaSerialToData(ultima) +
                   QStringLiteral(" é superior à data de validade dos VALES emitidos!");
        }
    }
    return {};
}

QString RequisicaoGERECV(const DadosEmissaoVale& d) {
    const QString linha =
        QStringList{frmMain().VersaoSistema,
                    QString::number(frmMain().NumeroPDV),
                    QString::number(d.funcionarioPemu),
                    FormateTextoValor(ValorToTexto(d.total)),
                    QString::number(d.caixa),
                    QString::number(d.parcelas),
                    digitosVale(d.documento),
                    d.nome.trimmed(),
                    QString::number(DataToDiaSerial(d.validadeDe)),
                    QString::number(DataToDiaSerial(d.validadeAte)),
                    QString::number(d.intervalo)}
            .join(SeparadorVale);
    return linha + SeparadorVale + ReturnCodigoVerificador(linha, 2);
}

CanalVales& canalVales() {
    static CanalValesServidor servidor;
    static CanalValesSimulado simulado;
    if (g_canalVales) return *g_canalVales;
    return ServidorValesSimulado() ? static_cast<CanalVales&>(simulado) : servidor;
}

QString PastaValesSimulados() { return caminho(frmMain().PastaDados, QStringLiteral("RETAGUARDA_SIMULADA")); }

bool ServidorValesSimulado() {
    QStringList config;
    return CarregueConfigINI(config) &&
           LeiaINI(QStringLiteral("Vale Compra - Configuracoes"), QStringLiteral("Servidor"), config) == u"SIMULADOR";
}

void instaleCanalVales(CanalVales* canal) { g_canalVales = canal; }

bool EmitaValesCompra(const DadosEmissaoVale& d, QStringList& vales) {
    vales.clear();
    if (d.cupom > 0) {
        // Taken before the request: a second issue for this coupon, here or at another till, is
        // refused from now on, also when this till stops before the answer is stored.
        if (!graveMarcaVale(d.cupom, MarcaValeEmEmissao, 0)) {
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rJá foram emitidos VALES para o cupom fiscal informado!"));
            return false;
        }
    }
    QStringList resposta;
    const bool respondido = canalVales().requisite(QStringLiteral("GERECV"), RequisicaoGERECV(d), resposta);
    bool emitido = false;
    if (!respondido) {
        // No answer: whether the server issued is unknown, so the coupon stays marked.
        if (d.cupom > 0)
            frmMain().SystemLog(QStringLiteral("Emissão de vales do cupom ") + QString::number(d.cupom) +
                                QStringLiteral(" sem resposta do servidor: cupom mantido como emitido."));
        return false;
    }
    if (resposta.isEmpty() || (resposta.size() == 1 && resposta[0].trimmed() == u"*OK*")) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Não houve resposta do servidor! Verifique as conexões e tente novamente."));
    } else if (resposta[0].trimmed() != u"*OK*") {
        MostreMensagem(resposta.join(QStringLiteral("\r")));
    } else {
        emitido = true;
    }
    if (!emitido) {
        if (d.cupom > 0) graveMarcaVale(d.cupom, 0, MarcaValeEmEmissao);
        return false;
    }
    vales = resposta.mid(1);
    RegistreValesEmitidos(vales, d);
    return true;
}

void RegistreValesEmitidos(const QStringList& vales, const DadosEmissaoVale& d) {
    const int32_t hoje = ReturnDiaSerialHoje();
    bool marcado = false;
    for (const QString& linha : vales) {
        QStringList c;
        SepareCampos(SeparadorVale, linha, c);
        while (c.size() < 5) c << QString();
        const int32_t id = TextoToInteiro(c[0]);
        const Valor numero = TextoInteiroToValor(c[1]);
        const Valor valor = TextoToValor(c[2]);
        if (id < 1) {
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rErro 9") + FalhaDiscoVales);
        } else {
            RegEmissaoContraVale r;
            r.grave<"INDEXFIELD">(id);
            r.grave<"DATA">(hoje);
            r.grave<"COD_CAIXA">(d.caixa);
            r.grave<"CUPOM">(d.cupom);
            r.grave<"FUNCIONARIO">(d.funcionarioIndice);
            r.grave<"CPFCNPJ">(TextoInteiroToValor(digitosVale(d.documento)));
            r.grave<"NUMERO">(numero);
            r.grave<"VALOR">(valor);
            if (const uint8_t n = graveEmissaoContraVale(r))
                TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rErro ") + QString::number(n) + FalhaDiscoVales);
        }
        RegLancamentoCaixa l;
        l.grave<"CODIGO_CAIXA">(d.caixa);
        l.grave<"TIPO">(TipoLancamento::ContraValeEmitido);
        l.grave<"CODIGO_TIPO">(id);
        l.grave<"VALOR">(valor);
        l.grave<"DC">(1);
        l.grave<"VALOR_FORMAPG">(numero, 0);
        if (const int n = GraveLancamentoCaixa(l))
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Erro ") + QString::number(n) +
                                                QStringLiteral(" ao salvar registro de lançamento de caixa! Avise ao gerente responsável!"));
        if (!marcado && d.cupom > 0) {
            marcado = true;
            if (id > 0) graveMarcaVale(d.cupom, id, MarcaValeEmEmissao);
        }
    }
    const QList<QStringList> lotes = ImpressaoValesEmitidos(vales, d, larguraRecibo());
    const QString arquivo = caminho(frmMain().PastaTemp, QStringLiteral("EMISSAOCV") + QString::number(frmMain().NumeroPDV) +
                                                             QStringLiteral(".TXT"));
    QDir().mkpath(frmMain().PastaTemp);
    for (const QStringList& lote : lotes) {
        QFile::remove(arquivo);
        if (!GraveArquivoTexto(arquivo, lote.join(QStringLiteral("\r\n")))) continue;
        TfrmShowMemo_ECF::MostreRelatorioArquivo(arquivo, QStringLiteral("EMISSAO DE VALE.TXT"),
                                                 QStringLiteral("VALES EMITIDOS"), true);
    }
}

QList<QStringList> ImpressaoValesEmitidos(const QStringList& vales, const DadosEmissaoVale& d, int w) {
    const bool corte = frmMain().ImpressoraComGuilhotina;
    const QString documento = tipoDocumentoVale(d.documento);
    QStringList recibo{centroW(QStringLiteral("EMISSAO DE VALE-COMPRA"), w), QString(w, ' '),
                       linhaW(QStringLiteral("RESPONSAVEL: ") + d.funcionarioNome, w),
                       linhaW(QStringLiteral("TURNO      : ") + d.descricaoCaixa, w),
                       linhaW(QStringLiteral("CLIENTE    : ") + d.documento, w),
                       linhaW(QString(13, ' ') + d.nome.trimmed(), w), QString(w, '-'),
                       linhaW(QStringLiteral("# ) NUMERO DO VALE-COMPRA       ") + QString(std::max(0, w - 40), ' ') +
                                  QStringLiteral("VALOR R$"),
                              w),
                       linhaW(QStringLiteral("    EMISSAO  VALIDADE                   "), w), QString(w, '=')};
    QList<QStringList> tickets;
    Valor total;
    int i = 0;
    for (const QString& linha : vales) {
        ++i;
        QStringList c;
        SepareCampos(SeparadorVale, linha, c);
        while (c.size() < 5) c << QString();
        const QString numero = FormateNumeroValeCompra(TextoInteiroToValor(c[1]));
        const Valor valor = TextoToValor(c[2]);
        const QString emissao = DiaSerialToData(TextoToInteiro(c[3]));
        const QString validade = DiaSerialToData(TextoToInteiro(c[4]));
        total += valor;
        recibo << IntToStrZeros(2, i) + QStringLiteral(") ") + numero.leftJustified(20) +
                      direitaW(QStringLiteral("R$ ") + ValorToTextoMilhar(2, valor), w - 24);
        recibo << linhaW(QStringLiteral("    ") + DataToDDMMAA(emissao) + ' ' + DataToDDMMAA(validade), w);

        QStringList t{QString(w, '='), centroW(QStringLiteral("V A L E    C O M P R A"), w), centroW(numero, w),
                      QString(w, '=')};
        if (frmMain().ModeloECF == 11 || frmMain().ModeloECF == 23) t << QStringLiteral("@CDB") + digitosVale(numero);
        t << direitaW(QStringLiteral("(") + QString::number(i) + QStringLiteral(" de ") + QString::number(vales.size()) + ')', w);
        t << centroW(QStringLiteral("VALOR R$ ") + ValorToTextoMilhar(2, valor), w);
        const QString extenso = LowerCaseAcentuado(QStringLiteral("(") + extensoVale(valor) + ')');
        for (int p = 0; p < extenso.size(); p += w) t << centroW(extenso.mid(p, w), w);
        t << centroW(QStringLiteral("valido de ") + emissao + QStringLiteral(" ate ") + validade, w) << QString(w, ' ');
        t << centroW(d.nome.trimmed(), w) << centroW(documento + ' ' + d.documento, w)
          << centroW(QStringLiteral("credito pessoal e intransferivel."), w) << QString(w, ' ') << QString(w, ' ');
        t << QString(3, ' ') + QString(w - 6, '_') + QString(3, ' ');
        t << centroW(frmMain().RazaoSocial, w) << centroW(QStringLiteral("CNPJ ") + FormateCPFCNPJ(frmMain().CNPJ), w);
        t << QString(w, ' ') << QString(w, ' ') << QString(w, ' ');
        if (corte) t << QStringLiteral("@CORTE");
        tickets << t;
    }
    recibo << direitaW(QStringLiteral("TOTAL R$ ") + ValorToTextoMilhar(2, total), w) << QString(w, '=');
    recibo << centroW(QStringLiteral("Declaro ter recebido e conferido"), w)
           << centroW(vales.size() == 1 ? QStringLiteral("o vale-compra acima listado.")
                                        : QStringLiteral("os vales-compra acima listados."),
                      w);
    recibo << QString(w, ' ') << QString(w, ' ') << QString(w, ' ');
    recibo << QString(3, ' ') + QString(w - 6, '_') + QString(3, ' ');
    recibo << centroW(d.nome.trimmed(), w) << centroW('(' + documento + ' ' + d.documento + ')', w);
    recibo << QString(w, ' ') << QString(w, ' ') << QString(w, ' ');
    if (corte) recibo << QStringLiteral("@CORTE");

    QList<QStringList> lotes;
    QStringList lote = recibo;
    int noLote = 0;
    for (const QStringList& t : tickets) {
        if (noLote == 10) {
            lotes << lote;
            lote = QStringList{QString(w, ' '), QString(w, ' '), QString(w, ' ')};
            if (corte) lote << QStringLiteral("@CORTE");
            noLote = 0;
        }
        lote << t;
        ++noLote;
    }
    lotes << lote;
    return lotes;
}

QString LinhaValePendente(const DadosEmissaoVale& d) {
    const QStringList campos{QString::number(d.funcionarioPemu),
                             QString::number(d.caixa),
                             QString::number(d.parcelas),
                             d.validadeDe,
                             d.validadeAte,
                             QString::number(d.intervalo),
                             ValorToTextoMilhar(2, d.total),
                             d.descricaoCaixa,
                             d.documento,
                             d.nome,
                             d.funcionarioNome};
    QString linha;
    for (const QString& c : campos) linha += SeparadorVale + c + SeparadorVale;
    return linha;
}

bool LeiaLinhaValePendente(const QString& linha, DadosEmissaoVale& d) {
    QStringList c;
    SepareCampos(SeparadorVale, linha, c);
    if (c.size() < 11) return false;
    d.funcionarioPemu = TextoToInteiro(c[0]);
    // The pending line carries no record index: the back-office code stands in for it.
    d.funcionarioIndice = d.funcionarioPemu;
    d.caixa = TextoToInteiro(c[1]);
    d.parcelas = TextoToInteiro(c[2]);
    d.validadeDe = c[3];
    d.validadeAte = c[4];
    d.intervalo = TextoToInteiro(c[5]);
    d.total = TextoToValor(c[6]);
    d.descricaoCaixa = c[7];
    d.documento = c[8];
    d.nome = c[9];
    d.funcionarioNome = c[10];
    d.cupom = 0;
    return true;
}
