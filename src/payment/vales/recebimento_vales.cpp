#include "payment/vales/recebimento_vales.h"

#include "cash/lancamentos.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/extenso.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "data/records/registros_ordenados.h"
#include "payment/vales/emissao_vales.h"
#include "payment/vales/layouts_vales.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"

#include <QFile>

namespace {

const QChar SepReceb{u'\u00FE'};
const QString FalhaDiscoReceb = QStringLiteral(
    " em disco ao armazenar recebimento de contra-vales. Os documentos serão recebidos normalmente. Guarde o "
    "comprovante de recebimento para conferência posterior!");

void (*g_exibaRecebimento)(TelaRecebimentoValeCompra&) = nullptr;

QString digitosReceb(const QString& texto) {
    QString r;
    for (const QChar c : texto)
        if (c.isDigit()) r += c;
    return r;
}

QString centroReceb(const QString& t, int w) { return CentralizeTexto(t.left(w), w).leftJustified(w); }

// A text cut into pieces of w characters, each centred.
QStringList pedacosReceb(const QString& t, int w) {
    QStringList r;
    for (int i = 0; i < t.size(); i += w) r << centroReceb(t.mid(i, w).trimmed(), w);
    return r;
}

QString extensoReceb(Valor valor) {
    TExtenso e;
    e.setNumero(ValorToTexto(valor));
    return e.Extenso();
}

ValeListado valeDaResposta(const QStringList& l) {
    ValeListado v;
    v.resposta = l;
    v.id = TextoToInteiro(l.value(0));
    v.numero = TextoInteiroToValor(l.value(1));
    v.documento = TextoInteiroToValor(l.value(3));
    v.validadeDe = TextoToInteiro(l.value(8));
    v.validadeAte = TextoToInteiro(l.value(9));
    v.emissao = TextoToInteiro(l.value(10));
    v.valor = TextoToValor(l.value(26));
    v.controle = FormateNumeroValeCompra(v.numero);
    return v;
}

bool valeArmazenado(int32_t id) {
    bool achado = false;
    VarraArquivo<LayoutRecebimentoContraVale>(ArquivoPDV(QStringLiteral("W6169154.DAT")),
                                              [&](const RegRecebimentoContraVale& r, int64_t) {
                                                  achado = r.chave() == id && !r.leia<"DELETED">();
                                                  return achado;
                                              });
    return achado;
}

uint8_t graveRecebimentoContraVale(const RegRecebimentoContraVale& r) {
    if (GraveRegistroOrdenado(ArquivoPDV(QStringLiteral("W6169154.DAT")), r, true) != ResultadoGravacao::Ok) return 1;
    RegIndiceEmissaoContraVale i;
    i.grave<"CHAVE">(r.leia<"DATA">());
    i.grave<"ID">(r.chave());
    if (GraveRegistroOrdenado(ArquivoPDV(QStringLiteral("W6169154.IDX")), i, true) != ResultadoGravacao::Ok) return 2;
    i.grave<"CHAVE">(r.leia<"COD_CAIXA">());
    if (GraveRegistroOrdenado(ArquivoPDV(QStringLiteral("W6169154.CX")), i, true) != ResultadoGravacao::Ok) return 3;
    return 0;
}

int larguraComprovanteReceb() { return frmMain().PortaECF != 0 ? frmMain().ColunasECF : 48; }

}  // namespace

// --- The sale's note -----------------------------------------------------------------------------

QString ArquivoRecebimentoValesVenda() {
    return caminho(frmMain().PastaPDV, QStringLiteral("RECEBIMENTO_VALES_") + QString::number(frmMain().NumeroPDV) +
                                           QStringLiteral(".PND"));
}

bool GraveRecebimentoValesVenda(const RecebimentoValesVenda& r) {
    QStringList l{QStringLiteral("ETAPA=") + QString::number(int(r.etapa)),
                  QStringLiteral("DOCUMENTO=") + QString::number(r.documento),
                  QStringLiteral("CAIXA=") + QString::number(r.caixa),
                  QStringLiteral("TURNO=") + r.turno,
                  QStringLiteral("FUNCIONARIO=") + QString::number(r.funcionarioIndice) + SepReceb +
                      QString::number(r.funcionarioPemu) + SepReceb + r.funcionarioNome,
                  QStringLiteral("TOTAL=") + ValorToTexto(r.total),
                  QStringLiteral("DINHEIRO=") + QString::number(r.trocoDinheiro)};
    for (const ValeListado& v : r.vales) l << QStringLiteral("VALE=") + v.resposta.join(SepReceb);
    for (const QString& c : r.comprovante) l << QStringLiteral("COMPROVANTE=") + c;
    return SubstituaArquivo(ArquivoRecebimentoValesVenda(),
                            Codec::paraWin1252(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

bool LeiaRecebimentoValesVenda(RecebimentoValesVenda& r) {
    r = RecebimentoValesVenda();
    QStringList linhas;
    if (!CarregueArquivoTexto(ArquivoRecebimentoValesVenda(), linhas)) return false;
    for (const QString& linha : linhas) {
        const int igual = linha.indexOf(u'=');
        if (igual < 0) continue;
        const QString chave = linha.left(igual), valor = linha.mid(igual + 1);
        if (chave == u"ETAPA") r.etapa = RecebimentoValesVenda::Etapa(std::clamp(valor.toInt(), 0, 3));
        else if (chave == u"DOCUMENTO") r.documento = valor.toInt();
        else if (chave == u"CAIXA") r.caixa = valor.toInt();
        else if (chave == u"TURNO") r.turno = valor;
        else if (chave == u"FUNCIONARIO") {
            const QStringList f = valor.split(SepReceb);
            r.funcionarioIndice = f.value(0).toInt();
            r.funcionarioPemu = f.value(1).toInt();
            r.funcionarioNome = f.value(2);
        } else if (chave == u"TOTAL") r.total = TextoToValor(valor);
        else if (chave == u"DINHEIRO") r.trocoDinheiro = valor.toInt();
        else if (chave == u"VALE") r.vales << valeDaResposta(valor.split(SepReceb));
        else if (chave == u"COMPROVANTE") r.comprovante << valor;
    }
    return r.etapa != RecebimentoValesVenda::Etapa::Nenhuma && r.documento != 0;
}

void ApagueRecebimentoValesVenda() { QFile::remove(ArquivoRecebimentoValesVenda()); }

// --- Back office and storing ---------------------------------------------------------------------

QString RequisicaoRECEBCV(const RecebimentoValesVenda& r) {
    QString ids;
    for (const ValeListado& v : r.vales) ids += u'|' + QString::number(v.id) + u'|';
    const QString linha = QStringList{frmMain().VersaoSistema.left(8), QString::number(frmMain().NumeroPDV),
                                      QString::number(r.funcionarioPemu), QString::number(r.caixa), ids}
                              .join(SepReceb);
    return linha + SepReceb + ReturnCodigoVerificador(linha, 2);
}

bool RegistreRecebimentoVales(RecebimentoValesVenda& r) {
    r.etapa = RecebimentoValesVenda::Etapa::Pedido;
    r.comprovante.clear();
    // Noted before the request: a stop while it waits finds it, and the same request goes again.
    if (!GraveRecebimentoValesVenda(r)) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("ERRO em disco ao gravar a requisição para o servidor!"));
        return false;
    }
    QStringList resposta;
    if (!canalVales().requisite(QStringLiteral("RECEBCV"), RequisicaoRECEBCV(r), resposta)) return false;
    if (resposta.value(0).trimmed() != u"*OK*") {
        if (!resposta.isEmpty()) MostreMensagem(resposta.join(QStringLiteral("\r")));
        // Refused: nothing was received, the vouchers stay listed for another try.
        ApagueRecebimentoValesVenda();
        return false;
    }
    const int w = larguraComprovanteReceb();
    for (const ValeListado& v : r.vales) r.comprovante << ComprovanteValeRecebido(v, r.turno, r.funcionarioNome, w);
    r.etapa = RecebimentoValesVenda::Etapa::Recebido;
    GraveRecebimentoValesVenda(r);
    ArmazeneRecebimentoVales(r);
    return true;
}

void ArmazeneRecebimentoVales(RecebimentoValesVenda& r) {
    if (r.etapa != RecebimentoValesVenda::Etapa::Recebido) return;
    const int32_t hoje = ReturnDiaSerialHoje();
    for (const ValeListado& v : r.vales) {
        if (v.id <= 0) {
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rErro 9") + FalhaDiscoReceb);
        } else if (!valeArmazenado(v.id)) {
            RegRecebimentoContraVale rec;
            rec.grave<"INDEXFIELD">(v.id);
            rec.grave<"DATA">(hoje);
            rec.grave<"COD_CAIXA">(r.caixa);
            rec.grave<"FUNCIONARIO">(r.funcionarioIndice);
            rec.grave<"NUMERO">(v.numero);
            rec.grave<"VALOR">(v.valor);
            if (const uint8_t n = graveRecebimentoContraVale(rec))
                TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rErro ") + QString::number(n) + FalhaDiscoReceb);
        } else {
            continue;  // stored before a stop, with its cash entry
        }
        RegLancamentoCaixa l;
        l.grave<"CODIGO_CAIXA">(r.caixa);
        l.grave<"TIPO">(TipoLancamento::ContraValeRecebido);
        l.grave<"CODIGO_TIPO">(v.id);
        l.grave<"VALOR">(v.valor);
        l.grave<"DC">(0);
        l.grave<"VALOR_FORMAPG">(v.numero, 0);
        if (const int n = GraveLancamentoCaixa(l))
            MostreMensagem(QStringLiteral("Erro ") + QString::number(n) +
                           QStringLiteral(" ao salvar registro de lançamento de caixa! Avise ao gerente responsável!"));
    }
    r.etapa = RecebimentoValesVenda::Etapa::Armazenado;
    GraveRecebimentoValesVenda(r);
}

QStringList ComprovanteValeRecebido(const ValeListado& v, const QString& turno, const QString& responsavel, int w) {
    const EstadoMain& m = frmMain();
    QStringList l{QString(w, u'='), centroReceb(QStringLiteral("RECEBIMENTO DE VALE COMPRA"), w),
                  centroReceb(v.controle, w), QString(w, u'='),
                  centroReceb(QStringLiteral("VALOR R$ ") + ValorToTextoMilhar(2, v.valor), w)};
    l << pedacosReceb(LowerCaseAcentuado(u'(' + extensoReceb(v.valor) + u')'), w);
    l << pedacosReceb(QStringLiteral("Recebido em ") + ReturnDataAtual() + QStringLiteral(" no turno ") + turno, w);
    l << QString(w, u' ') << QString(w, u' ') << QStringLiteral("   ") + QString(w - 6, u'_') + QStringLiteral("   ");
    l << centroReceb(QStringLiteral("CONSUMIDOR: ") + ReturnTipoDocumentoInt64(v.documento) + u' ' +
                         FormateCPFCNPJInt64(v.documento), w);
    l << QString(w, u' ') << QString(w, u' ') << QString(w, u'_');
    l << centroReceb(QStringLiteral("RESPONSÁVEL: ") + responsavel, w) << centroReceb(m.RazaoSocial, w)
      << centroReceb(QStringLiteral("CNPJ ") + FormateCPFCNPJInt64(TextoInteiroToValor(digitosReceb(m.CNPJ))), w);
    l << QString(w, u' ') << QString(w, u' ') << QString(w, u' ');
    return l;
}

// --- The screen ----------------------------------------------------------------------------------

TelaRecebimentoValeCompra::TelaRecebimentoValeCompra(int32_t caixa, QString turno, Valor receber, int32_t documento)
    : receber_(receber) {
    r_.caixa = caixa;
    r_.turno = std::move(turno);
    r_.documento = documento;
}

void TelaRecebimentoValeCompra::CodigoFuncionarioExit(const QString& codigo) {
    if (senhaAceita_) return;
    r_.funcionarioNome.clear();
    r_.funcionarioIndice = r_.funcionarioPemu = 0;
    RegFuncionario f;
    int32_t indice = -1;
    if (!FuncionarioValeCompra(codigo, codigo_, f, indice)) return;
    r_.funcionarioNome = f.leia<"NOME">().trimmed();
    r_.funcionarioPemu = f.leia<"CODIGOPEMU">();
    r_.funcionarioIndice = indice;
}

void TelaRecebimentoValeCompra::SenhaExit(const QString& senha) {
    if (senhaAceita_ || r_.funcionarioNome.isEmpty() || senha.trimmed().isEmpty()) return;
    if (!ConfiraSenhaFuncionario(r_.funcionarioIndice, senha)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Senha de acesso inválida!"));
        return;
    }
    senhaAceita_ = true;
}

void TelaRecebimentoValeCompra::NumeroEnter(const QString& numero) {
    if (!senhaAceita_ || ocupada_) return;
    const QString d = digitosReceb(numero).trimmed();
    if (d.isEmpty()) return;
    if (d.size() != 16) {
        MostreMensagem(QStringLiteral("Número do vale inválido!"));
        return;
    }
    if (ReturnCodigoVerificador(d.left(14), 2) != d.right(2)) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Número de controle do vale inválido!"));
        return;
    }
    const QString controle = FormateNumeroValeCompra(TextoInteiroToValor(d.left(14)));
    for (const ValeListado& v : r_.vales)
        if (v.controle == controle) {
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Vale número ") + controle + QStringLiteral(" já relacionado!"));
            return;
        }
    ocupada_ = true;
    const QString linha = frmMain().VersaoSistema.left(8) + SepReceb + ValorToTextoLivre(TextoInteiroToValor(d.left(14)));
    QStringList resposta;
    const bool respondido =
        canalVales().requisite(QStringLiteral("GETINFOCV"), linha + SepReceb + ReturnCodigoVerificador(linha, 2), resposta);
    ocupada_ = false;
    if (!respondido) return;
    if (resposta.value(0).trimmed() != u"*OK*") {
        MostreMensagem(resposta.join(QStringLiteral("\r")));
        return;
    }
    const QStringList l = resposta.mid(1);
    const ValeListado v = valeDaResposta(l);
    const int32_t hoje = ReturnDiaSerialHoje();
    QString recusa;
    // An answer too short to tell the voucher's state is no voucher to list.
    if (v.id <= 0 || l.size() < 27) {
        MostreMensagem(QStringLiteral("Vale NÃO encontrado!"));
        return;
    }
    if (TextoToInteiro(l.value(4)) > 0)
        recusa = QStringLiteral("Este vale foi CANCELADO em ") + DiaSerialToData(TextoToInteiro(l.value(4))) +
                 QStringLiteral(" pelo(a) funcionário(a) ") + l.value(7) + QStringLiteral(". Recebimento NÃO autorizado!");
    else if (TextoToInteiro(l.value(18)) > 0)
        recusa = QStringLiteral("Este vale foi RECEBIDO em ") + DiaSerialToData(TextoToInteiro(l.value(18))) +
                 QStringLiteral(" pelo(a) funcionário(a) ") + l.value(23) + QStringLiteral(". Recebimento NÃO autorizado!");
    else if (hoje < v.validadeDe)
        recusa = QStringLiteral("Vale válido de ") + DiaSerialToData(v.validadeDe) + QStringLiteral(" à ") +
                 DiaSerialToData(v.validadeAte) + QStringLiteral(".\rRecebimento NÃO autorizado!");
    else if (v.validadeAte < hoje)
        recusa = QStringLiteral("Vale VENCIDO em ") + DiaSerialToData(v.validadeAte) + QStringLiteral(".\rRecebimento NÃO autorizado!");
    if (!recusa.isEmpty()) {
        TfrmMyTimerDialog::MostreInformacao(recusa);
        return;
    }
    r_.vales << v;
}

void TelaRecebimentoValeCompra::Exclua(int linha) {
    if (ocupada_ || linha < 0 || linha >= r_.vales.size()) return;
    r_.vales.removeAt(linha);
}

Valor TelaRecebimentoValeCompra::totalVales() const {
    Valor t;
    for (const ValeListado& v : r_.vales)
        if (v.id > 0) t += v.valor;
    return t;
}

QString TelaRecebimentoValeCompra::rotuloTroco() const {
    return receber_ < totalVales() ? QStringLiteral("Troco R$") : QStringLiteral("Falta receber R$");
}

Valor TelaRecebimentoValeCompra::diferenca() const {
    const Valor d = totalVales() - receber_;
    return d.bruto() < 0 ? Valor() - d : d;
}

bool TelaRecebimentoValeCompra::confiraRecebimento() {
    if (totalVales().bruto() <= 0) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Nenhum vale foi relacionado até o momento!"));
        return false;
    }
    for (const ValeListado& v : r_.vales)
        if (v.documento != r_.vales.first().documento) {
            EmitaBipe();
            if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                                 QStringLiteral("Foram relacionados VALES de mais de um consumidor (CPF/CNPJ "
                                                                "diferentes). Confirma?"),
                                                 bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
                return false;
            break;
        }
    if (totalVales() < receber_) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rFalta receber R$ ") +
                                            ValorToTextoMilhar(2, receber_ - totalVales()) +
                                            QStringLiteral(" para fechamento da venda."));
        return false;
    }
    return true;
}

void TelaRecebimentoValeCompra::Receber() {
    if (!receberHabilitado()) return;
    // Input stays off until the receipt ends: the vouchers registered are those listed now.
    ocupada_ = true;
    const auto fim = [this] { ocupada_ = false; };
    if (!confiraRecebimento()) return fim();
    const QString total = ValorToTextoMilhar(2, totalVales());
    if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                         QStringLiteral("Confirma o recebimento de R$ ") + total + QStringLiteral(" em vale-compra?"),
                                         bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
        return fim();
    r_.trocoDinheiro = 0;
    const ConfigVales& cfg = configVales();
    if (totalVales() > receber_ && cfg.PermiteTrocoDinheiro &&
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), QStringLiteral("Troco do vale-compra será em dinheiro?"),
                                         bdSim | bdNao, mrNo, 0, 0, 0) == mrYes) {
        const int indice = TfrmSenha_Func::PecaLogin(QString());
        if (indice < 0) return fim();
        RegFuncionario f;
        if (!ReturnFuncionario_ByIndex(f, indice) || !cfg.UsuariosTrocoDinheiro.contains(f.leia<"CODIGOPEMU">())) {
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Usuário não tem permissão para troco em dinheiro do vale-compra."));
            return fim();
        }
        r_.trocoDinheiro = 1;
    }
    r_.total = totalVales();
    if (!RegistreRecebimentoVales(r_)) return fim();
    const bool um = r_.vales.size() == 1;
    TfrmMyTimerDialog::MostreDialogo(
        QStringLiteral("Recebimento de VALE-COMPRA"),
        (um ? QStringLiteral("Recebimento de vale-compra no valor de R$ ") : QStringLiteral("Recebimento de vales-compra no valor de R$ ")) +
            total + QStringLiteral(" registrado com sucesso!\rApós o fechamento do cupom fiscal, será impresso o comprovante de ") +
            (um ? QStringLiteral("recebimento deste vale-compra.") : QStringLiteral("recebimento destes vales-compra.")),
        bdOk, mrOk, 3, 0, 0);
    recebido_ = fechada_ = true;
    ocupada_ = false;
}

void TelaRecebimentoValeCompra::Sair() {
    if (ocupada_) return;
    if (totalVales().bruto() > 0) {
        EmitaBipe();
        if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                             QStringLiteral("Deseja realmente descartar as informações de recebimento de vales?"),
                                             bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
            return;
    }
    fechada_ = true;
}

void instaleTelaRecebimentoVales(void (*exiba)(TelaRecebimentoValeCompra&)) { g_exibaRecebimento = exiba; }

void ExibaTelaRecebimentoValesPadrao(TelaRecebimentoValeCompra& tela);  // the form's file

RecebimentoValesVenda RecebaValesCompra(int32_t caixa, const QString& turno, Valor receber, int32_t documento) {
    RecebimentoValesVenda noted;
    if (LeiaRecebimentoValesVenda(noted)) {
        if (noted.documento == documento) {
            // This sale's vouchers were already taken: the same receipt, never a second one.
            if (noted.etapa == RecebimentoValesVenda::Etapa::Pedido && !RegistreRecebimentoVales(noted))
                return RecebimentoValesVenda();
            ArmazeneRecebimentoVales(noted);
            if (noted.total < receber) {
                TfrmMyTimerDialog::MostreInformacao(
                    QStringLiteral("ATENÇÃO\r\rOs vales-compra recebidos nesta venda (R$ ") + ValorToTextoMilhar(2, noted.total) +
                    QStringLiteral(") não cobrem o valor a receber."));
                return RecebimentoValesVenda();
            }
            TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Vales-compra já recebidos nesta venda: R$ ") +
                                                ValorToTextoMilhar(2, noted.total) + QStringLiteral("."));
            return noted;
        }
        // Another document's receipt: that sale ended (stored or cancelled); it is kept in the log.
        frmMain().SystemLog(QStringLiteral("Recebimento de vales do documento ") + QString::number(noted.documento) +
                            QStringLiteral(" descartado por nova venda."));
        ApagueRecebimentoValesVenda();
    }
    TelaRecebimentoValeCompra tela(caixa, turno, receber, documento);
    if (g_exibaRecebimento) g_exibaRecebimento(tela);
    else ExibaTelaRecebimentoValesPadrao(tela);
    return tela.recebido() ? tela.recebimento() : RecebimentoValesVenda();
}
