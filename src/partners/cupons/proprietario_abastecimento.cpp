#include "partners/cupons/proprietario_abastecimento.h"

#include "common/documentos.h"
#include "common/placa_email_ip.h"
#include "common/texto.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

QString DadosAdicionaisProprietario(const QString& prefixo, const QString& nome, const QString& cpf) {
    const QString n = UpperCaseAcentuado(nome.trimmed());
    const QString c = cpf.trimmed();
    QString texto;
    if (!n.isEmpty()) texto = prefixo + n + QLatin1Char(' ');
    if (!c.isEmpty() && CPFCNPJValido(c)) texto += QStringLiteral("#CPF:") + FormateCPFCNPJ(c) + QLatin1Char('#');
    return texto;
}

QString PlacaProprietario(const QString& placa) {
    const QString p = UpperCaseAcentuado(placa.trimmed());
    return PlacaValida(p) ? FormatePlaca(p) : QString();
}

int32_t VinculeProprietarioNaTransacao(Transacao& transacao, int32_t abastecimento, const ProprietarioAbastecimento& p,
                                       QString& erro) {
    Consulta q(transacao.conexao(), &transacao);
    const int32_t owner = BD().FB_ProximoGenID(q, QStringLiteral("GEN_ABASTECIMENTO_OWNER"));
    if (owner <= 0) {
        erro = QString::fromUtf8(ErroCriarProprietario);
        return 0;
    }
    q.definaSQL(QStringList{
        QStringLiteral("INSERT INTO ABASTECIMENTO_OWNER (INDEXFIELD, TIPO, CARTAO_RFID, BIOMETRIA_ASSOC, CLIENTE_COD, "
                       "PLACA, KM, EMAIL, DADOS_ADICIONAIS, VENDEDOR_COD, PPL, FORMAPG_CODPEMU) "),
        QStringLiteral("VALUES (:INDEXFIELD, :TIPO, :CARTAO_RFID, :BIOMETRIA_ASSOC, :CLIENTE_COD, :PLACA, :KM, :EMAIL, "
                       ":DADOS_ADICIONAIS, :VENDEDOR_COD, :PPL, :FORMAPG_CODPEMU)")});
    q.parametro("INDEXFIELD", owner);
    q.parametro("TIPO", p.tipo);
    q.parametro("CARTAO_RFID", QString());
    q.parametro("BIOMETRIA_ASSOC", 0);
    q.parametro("CLIENTE_COD", p.clienteCod);
    q.parametro("PLACA", p.placa.left(10));
    q.parametro("KM", 0);
    q.parametro("EMAIL", p.email.left(100));
    q.parametro("DADOS_ADICIONAIS", p.dadosAdicionais.left(200));
    q.parametro("VENDEDOR_COD", 0);
    q.parametro("PPL", p.ppl);
    q.parametro("FORMAPG_CODPEMU", p.formaPgCodPemu);
    if (!q.execute() || q.linhasAfetadas() != 1) {
        erro = QString::fromUtf8(ErroCriarProprietario);
        return 0;
    }
    q.definaSQL(QStringLiteral("UPDATE ABASTECIMENTOS SET OWNER = :OWNER WHERE INDEXFIELD = :ID AND OWNER <= 0"));
    q.parametro("OWNER", owner);
    q.parametro("ID", abastecimento);
    if (!q.execute()) {
        erro = QString::fromUtf8(ErroAssociarProprietario);
        return 0;
    }
    // No row: another till gave the fueling an owner first (or it is gone).
    if (q.linhasAfetadas() != 1) {
        erro = QString::fromUtf8(ErroAbastecimentoIndisponivel);
        return 0;
    }
    return owner;
}

int32_t RegistreProprietarioAbastecimento(int32_t abastecimento, const ProprietarioAbastecimento& p, QString& erro,
                                          Conexao* conexao) {
    erro.clear();
    Conexao* c = conexao ? conexao : BD().FB_ConexaoAUTDaThread();
    if (!c) {
        erro = QString::fromUtf8(ErroCriarProprietario);
        return 0;
    }
    Transacao t(c);
    if (!t.inicie()) {
        erro = QString::fromUtf8(ErroCriarProprietario);
        return 0;
    }
    const int32_t owner = VinculeProprietarioNaTransacao(t, abastecimento, p, erro);
    if (owner <= 0) {
        t.desfaca();
        return 0;
    }
    if (!t.confirme()) {
        erro = QString::fromUtf8(ErroAssociarProprietario);
        return 0;
    }
    return owner;
}
