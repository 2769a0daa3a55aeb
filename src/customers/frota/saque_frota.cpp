#include "customers/frota/saque_frota.h"

#include "cash/movimentos/saques_frota.h"
#include "cash/servicos_caixa.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "customers/frota/requisicoes_frota.h"
#include "registry/clientes/clientes.h"

namespace {

QString textoSaqueFrota(const char* t) { return QString::fromUtf8(t); }

void atencaoSaqueFrota(const char* t) {
    TfrmMyTimerDialog::MostreDialogo(textoSaqueFrota("ATENÇÃO"), textoSaqueFrota(t), bdOk, mrOk, 0, 0, 0);
}

}  // namespace

// --- The responsible employee --------------------------------------------------------------------

void ResponsavelFrota::definaCodigo(const QString& t) {
    codigo = t;
    nome.clear();
    indice = codigoPemu = 0;
    tentativas = 0;
}

void ResponsavelFrota::CodVendedorExit() {
    CadastrosCaixa& c = cadastrosCaixa();
    const QString texto = codigo.trimmed();
    int32_t achado = 0;
    if (!texto.isEmpty() && SoDigitos(texto)) {
        codigo = IntToStrZeros(3, TextoToInteiro(texto));
        achado = c.indicePorCodigo(TextoToInteiro(texto));
    }
    if (achado <= 0) {
        codigo.clear();
        achado = c.escolhaFuncionario(texto);
        if (achado <= 0) return;
    }
    FuncionarioCaixa f;
    if (!c.funcionarioPorIndice(achado, f)) {
        MostreMensagem(textoSaqueFrota("Erro ao Ler Informações do Funcionário Digitado!"));
        codigo.clear();
        return;
    }
    codigo = IntToStrZeros(3, f.Codigo);
    nome = f.Nome;
    indice = f.Index;
    codigoPemu = f.CodigoPemu;
}

// The stored password is checked by the registry's protected form only: the old numeric code
// of a password is no password.
bool ResponsavelFrota::senhaValida() const { return indice > 0 && cadastrosCaixa().confiraSenha(indice, senha); }

ResponsavelFrota::Senha ResponsavelFrota::SenhaExit() {
    if (senha.isEmpty() || senhaValida()) return Senha::Valida;
    senha.clear();
    return ++tentativas >= 3 ? Senha::Esgotada : Senha::Incorreta;
}

// --- The dialog ----------------------------------------------------------------------------------

void TelaSaqueFrota::Prepare(const QString& identificacao, const QString& nome, Valor maximo) {
    *this = TelaSaqueFrota();
    AssociadoID = identificacao;
    AssociadoDESCRICAO = nome;
    maximo_ = maximo;
    SaqueMaximo = ValorToTextoMilhar(2, maximo);
}

void TelaSaqueFrota::ValorExit() {
    if (!Valor_.trimmed().isEmpty()) Valor_ = ValorToTextoMilhar(2, TextoToValor(Valor_));
}

void TelaSaqueFrota::SenhaExit() {
    switch (responsavel.SenhaExit()) {
    case ResponsavelFrota::Senha::Valida: return;
    case ResponsavelFrota::Senha::Incorreta:
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("SENHA DE ACESSO"), QStringLiteral("Senha de acesso incorreta!"), bdOk,
                                         mrOk, 0, 0, 0);
        foco = Campo::Senha;
        return;
    case ResponsavelFrota::Senha::Esgotada:
        EmitaBipe();
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ACESSO NEGADO"), textoSaqueFrota("Número máximo de tentativas atingido!"),
                                         bdOk, mrOk, 0, 0, 0);
        confirmado_ = Valor();
        fechado_ = true;
        return;
    }
}

void TelaSaqueFrota::btnSacarClick() {
    if (ocupado_ || fechado_) return;
    ocupado_ = true;
    const Valor v = TextoToValor(Valor_);
    if (v <= Valor()) {
        atencaoSaqueFrota("Informe um valor válido para saque!");
        foco = Campo::Valor;
    } else if (v > maximo_) {
        atencaoSaqueFrota("Valor do saque NÃO pode ser superior ao limite disponível!");
        foco = Campo::Valor;
    } else if (responsavel.indice <= 0) {
        atencaoSaqueFrota("Identifique o funcionário responsável por esta transação!");
        foco = Campo::Codigo;
    } else if (!responsavel.senhaValida()) {
        foco = Campo::Codigo;
    } else {
        confirmado_ = v;
        fechado_ = true;
    }
    ocupado_ = false;
}

void TelaSaqueFrota::btnRetornarClick() {
    if (foco == Campo::Valor) {
        confirmado_ = Valor();
        fechado_ = true;
        return;
    }
    if (foco == Campo::Senha) {
        responsavel.senha.clear();
        foco = Campo::Codigo;
        return;
    }
    foco = Campo::Valor;
}

bool TelaSaqueFrota::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    const bool mods = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (tecla == Qt::Key_F4) {
        if (!mods) btnSacarClick();
        return true;
    }
    if (tecla == Qt::Key_Escape && !mods) {
        btnRetornarClick();
        return true;
    }
    return false;
}

// --- The withdrawal ------------------------------------------------------------------------------

ServicosSaqueFrota& servicosSaqueFrota() {
    static ServicosSaqueFrota s;
    return s;
}

bool EfetueSaqueFrota(RequisicoesFrota& requisicoes, const AssociadoSaqueFrota& a, int64_t* nsu) {
    if (nsu) *nsu = 0;
    if (a.status != u"AUTORIZADO") {
        MostreErro(textoSaqueFrota("Status atual do cliente NÃO permite esta operação!"));
        return false;
    }
    const ServicosSaqueFrota& s = servicosSaqueFrota();
    int32_t indice = 0;
    const Valor valor = s.exibaSaque ? s.exibaSaque(a.identificacao, a.nome, a.disponivel, indice) : Valor();
    if (valor <= Valor()) return false;
    FuncionarioCaixa f;
    if (!cadastrosCaixa().funcionarioPorIndice(indice, f)) {
        MostreInformacao(textoSaqueFrota("Erro ao ler informações do responsável pelo lançamento!"));
        return false;
    }
    RegCliente cliente;
    if (!ReturnCliente_ByIndex(cliente, a.clienteIndice)) {
        MostreErro(textoSaqueFrota("NÃO foi possível abrir informações da empresa vinculada a este associado!"));
        return false;
    }
    const QString texto = ValorToTextoMilhar(2, valor);
    if (MostreDialogoMensagem(textoSaqueFrota("Confirmação de saque"),
                              textoSaqueFrota("ATENÇÃO\r\rConfirma realização do saque no valor de R$ ") + texto + u'?',
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    QStringList resposta;
    if (!requisicoes.RegistreSaqueFrota(a.linhas, f.CodigoPemu, resposta, valor, a.placa, a.km)) return false;
    const QString nsuTexto = ChaveFrota(resposta, QStringLiteral("CODIGO.TRANSACAO"));
    SaqueFrota saque;
    saque.nsu = TextoToValor(nsuTexto).parteInteira();
    saque.clienteIndex = cliente.leia<"INDEXFIELD">();
    saque.clientePemu = cliente.leia<"CODIGOPEMU">();
    saque.responsavelPemu = f.CodigoPemu;
    saque.turno = a.turno;
    saque.bruto = saque.liquido = valor;
    GraveSaqueFrota(saque);  // a failure is told; the back office has the withdrawal
    if (nsu) *nsu = saque.nsu;
    QStringList comprovante;
    for (const QString& l : std::as_const(resposta))
        if (l.startsWith(QLatin1String("COMPROVANTE="))) comprovante << l.mid(l.indexOf(u'=') + 1);
    const bool imprimir = frmMain().PortaECF != 0;
    if (s.comprovante) s.comprovante(comprovante, imprimir);
    else TfrmShowMemo_ECF::MostreRelatorioLista(comprovante, QStringLiteral("COMPROVANTE.TXT"), QStringLiteral("COMPROVANTE DE SAQUE"), imprimir);
    TfrmMyTimerDialog::MostreDialogo(
        textoSaqueFrota("ATENÇÃO"),
        QStringList{QStringLiteral("Saque de R$ ") + texto + QStringLiteral(" realizado com sucesso!"),
                    textoSaqueFrota("Código NSU da operação: ") + nsuTexto + u'.', QString(),
                    QStringLiteral("Solicite ao cliente que assine o comprovante no local indicado."),
                    textoSaqueFrota("Você deverá assinar como responsável pela operação."),
                    textoSaqueFrota("A via \"ESTABELECIMENTO\" deve ser armazenada no caixa.")}
            .join(u'\r'),
        bdOk, mrOk, 0, 0, 0);
    return true;
}
