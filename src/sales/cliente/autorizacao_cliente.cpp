#include "sales/cliente/autorizacao_cliente.h"

#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "data/bd.h"
#include "data/consulta.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

int SenhaAutorizacaoCliente::confirme(const QString& digitada) {
    const QString texto = digitada.toUpper();
    if (!texto.isEmpty() && texto == esperada_.toUpper()) return 1;
    MostreInformacao(texto.isEmpty() ? QStringLiteral("Senha de autorização inválida!")
                                     : QStringLiteral("Senha de autorização incorreta!"));
    return ++falhas_ >= 3 ? -1 : 0;
}

TfrmAskSenha_AutorizacaoIdentificacaoCliente::TfrmAskSenha_AutorizacaoIdentificacaoCliente(
    const QString& esperada, const QString& nomeCliente)
    : FormularioModal(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logica_(esperada) {
    setWindowTitle(QStringLiteral("Senha de autorização"));
    auto* l = new QVBoxLayout(this);
    const auto rotulo = [&](const QString& t) {
        auto* r = new QLabel(t, this);
        r->setWordWrap(true);
        l->addWidget(r);
        return r;
    };
    rotulo(QStringLiteral("Senha de autorização para identificação do cliente"))->setFont(FonteArial(16, true));
    rotulo(QStringLiteral("Cliente :"));
    rotulo(nomeCliente)->setObjectName(QStringLiteral("NomeCliente"));
    rotulo(QStringLiteral("Entre com a senha de autorização para identificação deste cliente :"));
    senha_ = new QLineEdit(this);
    senha_->setObjectName(QStringLiteral("Senha"));
    senha_->setMaxLength(12);
    senha_->setEchoMode(QLineEdit::Password);
    l->addWidget(senha_);
    rotulo(QStringLiteral("Tecle ENTER quando pronto ou ESC para retornar"));
    rotulo(QStringLiteral("ATENÇÃO GERENTE:"))->setFont(FonteArial(12, true));
    rotulo(QStringLiteral("ATENÇÃO: Esta senha é definida pelo gestor nas configurações do sistema gerencial em "
                          "\"Módulo PDV - Cupom - Identificação\". Em caso de dúvidas, entre em contato com o "
                          "gerente administrativo."));
    connect(senha_, &QLineEdit::textEdited, senha_, [this](const QString& t) {
        if (t != t.toUpper()) senha_->setText(t.toUpper());
    });
    connect(senha_, &QLineEdit::returnPressed, this, &TfrmAskSenha_AutorizacaoIdentificacaoCliente::confirme);
}

void TfrmAskSenha_AutorizacaoIdentificacaoCliente::confirme() {
    const int r = logica_.confirme(senha_->text());
    if (r == 0) {
        senha_->setFocus();
        senha_->selectAll();
        return;
    }
    resultado_ = r;
    done(r);
}

void TfrmAskSenha_AutorizacaoIdentificacaoCliente::escape() {
    resultado_ = -1;
    done(-1);
}

bool TfrmAskSenha_AutorizacaoIdentificacaoCliente::Execute(const QString& esperada, const QString& nomeCliente) {
    TfrmAskSenha_AutorizacaoIdentificacaoCliente janela(esperada, nomeCliente);
    return operador().exibaModal(janela, QString::fromLatin1(NomeForma)) == 1;
}

LeitorBiometrico& leitorBiometrico() {
    static LeitorBiometrico leitor = [](int, int64_t) -> int32_t {
        QFile f(encontreArquivo(frmMain().PastaPrograma, QStringLiteral("BIOMETRIA.SIM")));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        return f.readLine().trimmed().toInt();
    };
    return leitor;
}

bool ValideBiometriaCliente(int64_t codigoCliente, const QString& nomeCliente, bool& perguntou,
                            BiometriaValidada& validada) {
    if (!perguntou) {
        EmitaBipe();
        if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                  QStringLiteral("Consumos deste cliente devem ser validados através de leitura "
                                                 "biométrica (impressão digital).\rDeseja continuar?"),
                                  mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
            return false;
        perguntou = true;
    }
    if (!BD().FB_ConexaoSERVERAtiva(true)) return false;
    struct Associado {
        int32_t indice;
        QString nome, placa, dados;
    };
    QList<Associado> associados;
    {
        frmMain().ProcessandoAbrirSemBarra(
            QStringLiteral("Lendo identificações biométricas vinculadas ao cliente, aguarde..."));
        Conexao* conexao = &BD().IB_ConnectionSERVER;
        Transacao t(conexao);
        Consulta q(conexao, &t);
        q.definaSQL(QStringLiteral("SELECT INDEXFIELD, NOME, PLACA, DADOS_CF FROM BIO_ASSOCIADOS "
                                   "WHERE TIPO_ORIGEM = 0 AND CODIGO_ORIGEM = :CODIGO"));
        q.parametro(QStringLiteral("CODIGO"), codigoCliente);
        bool ok = t.inicie() && q.abra();
        while (ok && !q.eof()) {
            associados.append({q.campo(QStringLiteral("INDEXFIELD")).inteiro(), q.campo(QStringLiteral("NOME")).texto(),
                               q.campo(QStringLiteral("PLACA")).texto(), q.campo(QStringLiteral("DADOS_CF")).texto()});
            ok = q.proximo() || q.eof();
        }
        q.feche();
        t.confirme();
        frmMain().ProcessandoFechar();
        if (!ok) {
            TfrmMyTimerDialog::MostreAtencao(QStringLiteral("ERRO SQL ao localizar registros de biometria do cliente "
                                                            "selecionado! Verificação de autorização indisponível!"));
            return false;
        }
    }
    if (associados.isEmpty()) {
        TfrmMyTimerDialog::MostreAtencao(
            "ATENÇÃO\r\rNenhuma identificação biométrica foi encontrada para o cliente \"" + nomeCliente +
            "\".\rEntre em contato com o gerente responsável e solicite a verificação no cadastro deste cliente no "
            "sistema gerencial quanto a utilização de identificações biométricas.");
        return false;
    }
    int32_t lido = leitorBiometrico()(0, codigoCliente);
    if (lido < 0) lido = 0;
    for (const Associado& a : associados)
        if (lido > 0 && a.indice == lido) {
            validada = {a.placa, a.dados, a.nome};
            return true;
        }
    TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Identificação biométrica NÃO reconhecida para este cliente!\r"
                                                    "Certifique-se de utilizar o mesmo dedo cadastrado no sistema!\r"
                                                    "Tente novamente..."));
    return false;
}
